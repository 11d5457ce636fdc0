// A test driver for the packet and stored-message code, run by the
// end-to-end tests against other FTN software. Not part of the program.
//
//   ftn_tool read-pkt FILE        prints the packet and its messages
//   ftn_tool count-pkt FILE       loads the packet, prints its message count
//   ftn_tool read-msg FILE        prints one stored message
//   ftn_tool write-pkt DIR        writes a packet made from the description
//                                 on standard input; prints its file name
//   ftn_tool new-netmail DIR      writes a new message of the netmail folder
//                                 from the description; prints its file name
//
// A description is lines "key value": "packet ORIG DEST [PASSWORD]" once
// (write-pkt only), then per message "message", followed by from, to, orig,
// dest, subject, area, attr (decimal), flags, pid, reply, msgid and any
// number of "line TEXT" (body text) and "kludge TEXT" (a kludge line of our
// own, written with its byte 1). Printed fields are "key<TAB>value" lines, bytes as
// they are.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ftn/netmail_folder.h"
#include "ftn/packet.h"
#include "ftn/stored_message.h"
#include "text/error.h"

namespace arbolet {
namespace {

void Print(std::string_view key, std::string_view value) {
  std::cout << key << '\t' << value << '\n';
}

void PrintMessage(const Message& m) {
  Print("from", m.From());
  Print("to", m.To());
  Print("orig", m.Orig().ToText());
  Print("dest", m.Dest().ToText());
  Print("subject", m.Subject());
  Print("area", m.Area());
  Print("msgid", m.MsgId());
  Print("reply", m.Reply());
  Print("pid", m.Pid());
  Print("flags", m.FlagsText());
  Print("attr", std::to_string(m.Attr()));
  Print("date", std::to_string(m.Date()));
  for (const std::string& line : m.Lines()) Print("line", line);
}

struct Entry {
  std::string key;
  std::string value;
};

std::vector<Entry> ReadDescription() {
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t blank = line.find(' ');
    entries.push_back({line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)});
  }
  return entries;
}

// Applies one description line to a message; the MSGID line, when given,
// comes after orig (which makes one).
void Apply(Message& m, const Entry& e) {
  if (e.key == "from") m.SetFrom(e.value);
  else if (e.key == "to") m.SetTo(e.value);
  else if (e.key == "orig") m.SetOrig(FtnAddress::Parse(e.value));
  else if (e.key == "dest") m.SetDest(FtnAddress::Parse(e.value));
  else if (e.key == "subject") m.SetSubject(e.value);
  else if (e.key == "area") m.SetArea(e.value);
  else if (e.key == "attr") m.SetAttr(static_cast<std::uint32_t>(std::stoul(e.value)));
  else if (e.key == "flags") m.SetFlagsText(e.value);
  else if (e.key == "pid") m.SetPid(e.value);
  else if (e.key == "reply") m.SetReply(e.value);
  else if (e.key == "msgid") m.SetMsgId(e.value);
  else if (e.key == "line") m.AddLine(e.value);
  else if (e.key == "kludge") m.AddKludge(e.value);
  else throw Error("unknown description key " + e.key);
}

int ReadPacket(const std::string& file) {
  Packet packet;
  int errors = 0;
  packet.Load(file, [&](std::string_view text) {
    Print("error", text);
    ++errors;
  });
  Print("packet-orig", packet.Orig().ToText());
  Print("packet-dest", packet.Dest().ToText());
  Print("password", packet.Password());
  for (const auto& message : packet.Messages()) {
    Print("message", "");
    PrintMessage(*message);
  }
  return errors == 0 ? 0 : 1;
}

int CountPacket(const std::string& file) {
  Packet packet;
  int errors = 0;
  packet.Load(file, [&](std::string_view text) {
    std::cerr << text << '\n';
    ++errors;
  });
  std::cout << packet.Count() << '\n';
  return errors == 0 ? 0 : 1;
}

int ReadStored(const std::string& file) {
  PrintMessage(*StoredMessage::Load(file));
  return 0;
}

int WritePacket(const std::string& directory) {
  Packet packet;
  PacketMessage* current = nullptr;
  for (const Entry& e : ReadDescription()) {
    if (e.key == "packet") {
      const std::size_t blank = e.value.find(' ');
      const std::string rest = e.value.substr(blank + 1);
      const std::size_t second = rest.find(' ');
      packet.Create(FtnAddress::Parse(e.value.substr(0, blank)), FtnAddress::Parse(rest.substr(0, second)),
                    directory);
      if (second != std::string::npos) packet.SetPassword(rest.substr(second + 1));
    } else if (e.key == "message") {
      current = packet.Add(std::make_unique<PacketMessage>());
    } else if (current != nullptr) {
      Apply(*current, e);
    }
  }
  packet.Save();
  std::cout << packet.FileName() << '\n';
  return 0;
}

int NewNetmail(const std::string& directory) {
  NetmailFolder folder;
  folder.Open(directory);
  std::unique_ptr<StoredMessage> message = folder.NewMessage();
  for (const Entry& e : ReadDescription())
    if (e.key != "message") Apply(*message, e);
  message->Save();
  std::cout << message->FileName() << '\n';
  return 0;
}

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ftn_tool read-pkt|count-pkt|read-msg|write-pkt|new-netmail PATH\n";
    return 2;
  }
  const std::string command = argv[1];
  const std::string path = argv[2];
  if (command == "read-pkt") return ReadPacket(path);
  if (command == "count-pkt") return CountPacket(path);
  if (command == "read-msg") return ReadStored(path);
  if (command == "write-pkt") return WritePacket(path);
  if (command == "new-netmail") return NewNetmail(path);
  std::cerr << "unknown command " << command << '\n';
  return 2;
}

}  // namespace
}  // namespace arbolet

int main(int argc, char** argv) {
  try {
    return arbolet::Run(argc, argv);
  } catch (const arbolet::Error& e) {
    std::cerr << "error: " << e.Text() << '\n';
    return 1;
  }
}
