/*
 * Turns the node records of another area manager into links of the configuration. The indexed walk
 * calls the lambda once per record; it returns early for a skip, throws for a refusal and adds the
 * link only after every check has passed. The walk does the counting and logging of what is
 * thrown, while skips and additions are counted here.
 */
#include "filebase/link_database_import.h"

#include <optional>
#include <string>

#include "config/config.h"
#include "config/config_lines.h"
#include "config/stored_text.h"
#include "filebase/foreign_text.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kDetail = 1;

std::uint8_t FlavourOf(std::uint8_t code) {
  switch (code) {
    case 2: return kCrash;
    case 3:
    case 5: return kDirect;
    default: return kHold;
  }
}

}  // namespace

ImportCounts ImportLinkDatabase(Config& config, std::string_view database, UserInterface& ui) {
  using namespace link_database;
  LogLine(FormatText(470, {database}), 3);
  ImportCounts counts;
  ForEachIndexedRecord(database, kLayout, GetText(472), ui, counts, [&](const ByteReader& record) {
    Link link;
    link.Address = {record.U16(0), record.U16(2), record.U16(4), record.U16(6)};
    const std::string address = link.Address.ToText();
    if (link.Address.Zone == 0) throw Error(FormatText(1294, {address, GetText(1297)}));
    // Links added earlier in the same run are found too, so a record the index names twice is
    // added once and then skipped. The test comes before the password is read: a known address
    // with a bad password is skipped, not refused.
    if (config.FindLink(link.Address)) {
      LogLine(FormatText(1295, {address}), kDetail);
      ++counts.Skipped;
      return;
    }
    link.Password = LengthPrefixedText(record, kPassword, kPasswordRoom);
    if (const std::optional<std::string> fault = StoredTextProblem(link.Password, {.Required = true}))
      throw Error(FormatText(1294, {address, *fault}));
    if (record.U8(kNotifyAt) != 0 || record.U8(kNotifyTooAt) != 0) link.Flags |= kNotify;
    if (record.U8(kAutoCreateAt) != 0) link.Flags |= kAutoCreate;
    link.Flavour = FlavourOf(record.U8(kFlavourAt));
    try {
      CheckLinkWritable("", link);
    } catch (const Error& e) {
      // The error is raised again with the address in front, since the walk logs only the text it
      // is given.
      throw Error(FormatText(1294, {address, e.Text()}));
    }
    config.AddLink(link);
    // Set only beside an addition, so an import that adds nothing leaves the configuration
    // unmodified.
    config.Modified = true;
    LogLine(FormatText(473, {address, Printable(LengthPrefixedText(record, kName, kNameRoom))}), kDetail);
    ++counts.Added;
  });
  LogImportCounts(counts);
  return counts;
}

}  // namespace arbolet
