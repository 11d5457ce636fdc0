#pragma once
// What the import tests share: a node (configuration with links, an area
// base, a temporary directory, a log), a user interface that records the
// status box, and builders of the foreign databases from their byte
// layouts.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "shell/test_support.h"
#include "shell/user_interface.h"

namespace arbolet::import_testing {

// The node 2:5020/1 with the links 2:5020/10 and 2:5020/11.
class ImportNode {
 public:
  ImportNode();
  ~ImportNode();

  std::string Path(const std::string& name) const { return dir_.File(name); }
  std::string Write(const std::string& name, const std::string& bytes) const { return dir_.Write(name, bytes); }
  // Creates the directory (and those above it); its path.
  std::string Directory(const std::string& name) const;
  bool Logged(const std::string& line) const { return log_.Has(line); }
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  // The base written out and read back: what a save and a load would give.
  std::string ControlFileText() const;

  Config config;
  AreaBase base;

 private:
  testing_support::TempDir dir_;
  testing_support::TestLog log_;
};

// Records what the status box was told; answers nothing else.
class RecordingInterface : public UserInterface {
 public:
  void ShowStatus(std::string_view text) override { Shown.emplace_back(text); }
  void StartProgress(std::int64_t total) override { Total = total; }
  void Progress(std::int64_t position) override { Positions.push_back(position); }
  void CloseStatus() override { ++Closed; }
  MessageResult MessageBox(std::string_view, MessageKind, unsigned) override { return MessageResult::kCancel; }
  void ReportError(std::string_view) override {}
  bool WaitForBusyFlag(const BusyWait&) override { return false; }
  void ShowLogWindow() override {}
  bool IsInteractive() const override { return false; }

  std::vector<std::string> Shown;
  std::int64_t Total = -1;
  std::vector<std::int64_t> Positions;
  int Closed = 0;
};

// Little-endian bytes into a record of fixed size.
class RecordBytes {
 public:
  explicit RecordBytes(std::size_t size) : bytes_(size, '\0') {}
  RecordBytes& U8(std::size_t offset, std::uint8_t value);
  RecordBytes& U16(std::size_t offset, std::uint16_t value);
  // A length byte and the text; `length` overrides the byte (a length
  // beyond the field's room); the text is cut where the record ends.
  RecordBytes& Text(std::size_t offset, const std::string& text, int length = -1);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// An index of `record_size` bytes a record, each naming one number at
// `number_offset`, the other bytes filled with 0xAA (unused, whatever they hold).
std::string IndexBytes(const std::vector<std::uint16_t>& numbers, std::size_t record_size,
                       std::size_t number_offset);

// A link entry of the echo database.
struct EchoLink {
  std::uint16_t Zone, Net, Node, Point;
  std::uint8_t Flags;
};

// One echo database record.
RecordBytes EchoRecord(const std::string& tag, const std::string& directory, std::uint16_t flags,
                       const std::vector<EchoLink>& links);

// One node database record.
struct NodeRecordFields {
  std::uint16_t Zone = 2, Net = 5020, Node = 0, Point = 0;
  std::string Name;
  std::string Password;
  std::uint8_t Notify = 0, Flavour = 0, NotifyToo = 0, AutoCreate = 0;
};
RecordBytes NodeRecord(const NodeRecordFields& fields);

// `bytes` damaged one way or another: bytes changed at random places, cut
// short, or lengthened with random bytes.
std::string Damaged(std::string bytes, std::mt19937& random);

// The records one after another.
std::string Concatenated(const std::vector<RecordBytes>& records);

}  // namespace arbolet::import_testing
