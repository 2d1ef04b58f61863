// The pbxsim program's command line: options to a simulator configuration, fault texts to faults.
#include "tools/pbxsim/PbxSimOptions.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

// Turns the argument list into a simulator configuration, driven by two tables: one maps option
// names to cases of the switch in Parse, the other maps fault names to fault kinds. Parse looks up
// each argument, fetches its value where the table asks for one, checks it and stores it straight
// into the public members. Fault texts go through ParseFault, which cuts them at their marks with
// Field. Usage prints from the same tables, so the help text follows them.
struct SFaultName {
  const char* name;
  EPbxSimFault kind;
};

// No name may contain ':', '@', 'x' or '=', because Field ends the name at the first of these. The
// array size must equal the number of rows: a spare element would hold a null name, which the
// lookup compares as a C string.
constexpr std::array<SFaultName, 20> kFaultNames = {{
    {"drop", EPbxSimFault::Drop},
    {"corrupt", EPbxSimFault::Corrupt},
    {"badcheck", EPbxSimFault::BadCheck},
    {"badlength", EPbxSimFault::BadLength},
    {"wrongnumber", EPbxSimFault::WrongBlockNumber},
    {"wrongkind", EPbxSimFault::WrongBlockKind},
    {"refuse", EPbxSimFault::Refuse},
    {"noanswer", EPbxSimFault::NoAnswer},
    {"reportcheck", EPbxSimFault::ReportCheckError},
    {"reportlength", EPbxSimFault::ReportLengthError},
    {"reportleftover", EPbxSimFault::ReportWithLeftover},
    {"nocarrier", EPbxSimFault::NoCarrier},
    {"modemerror", EPbxSimFault::ModemError},
    {"modemsilent", EPbxSimFault::ModemSilent},
    {"dialnocarrier", EPbxSimFault::DialNoCarrier},
    {"refuseedit", EPbxSimFault::RefuseEdit},
    {"refuserequest", EPbxSimFault::RefuseRequest},
    {"linklost", EPbxSimFault::LinkLost},
    {"slowrestart", EPbxSimFault::SlowRestart},
    {"wrongsum", EPbxSimFault::WrongSum},
}};

bool ToInt(const std::string& text, int base, long low, long high, int& value) {
  if (text.empty()) return false;
  // strtol reports an out-of-range number only through errno and never clears it, so an old error
  // would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, base);
  // The end test refuses trailing text such as "12ms". The output is written only after all checks
  // pass, so a caller's default survives a bad value. With base 0 the prefix picks the base:
  // "0x10" is 16 and "010" is 8.
  if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Takes the text up to the next of the marks (or the end) from `text` at `at`.
std::string Field(const std::string& text, std::size_t& at) {
  const std::size_t end = text.find_first_of(":@x=", at);
  const std::string field = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  // Leaves the position on the mark itself, or at the end of the text, so the caller can read
  // which mark follows.
  at = end == std::string::npos ? text.size() : end;
  return field;
}

enum class EOpt { Pty, Modem, Password, PasswordFile, Kind, Model, SuccessKind, WakeStatus, VersionText, VersionDetail,
                  BootVersion, BlockSize, AnswerDelay, LineSpeed, Fixture, AliveInterval, ConnectSpeed,
                  Guard, Echo, Restart, Fault, Help };

struct SOption {
  const char* name;
  EOpt what;
  bool takesValue;
  const char* help;
};

// Each row needs a matching case in Parse: the switch has no default, so a row without one would
// be accepted and do nothing. As with the fault names, the size must equal the number of rows.
constexpr std::array<SOption, 22> kOptions = {{
    {"--pty", EOpt::Pty, false, "serve on a new pseudo-terminal (the default); its path is the first line"},
    {"--modem", EOpt::Modem, false, "a Hayes modem stands in front of the PBX"},
    {"--password", EOpt::Password, true, "system password (default 1234; shows in process lists)"},
    {"--password-file", EOpt::PasswordFile, true, "read the system password from the first line of a file"},
    {"--kind", EOpt::Kind, true, "PBX kind in the wake answer (default 1)"},
    {"--model", EOpt::Model, true, "model code of the version answer (default 0)"},
    {"--success-kind", EOpt::SuccessKind, true, "connect success kind 0, 1 or 2 (default 0)"},
    {"--wake-status", EOpt::WakeStatus, true, "wake status byte instead (e.g. 0xF0 refuses)"},
    {"--version-text", EOpt::VersionText, true, "version text, 12 characters"},
    {"--version-detail", EOpt::VersionDetail, true, "version detail text"},
    {"--boot-version", EOpt::BootVersion, true, "boot-program version text"},
    {"--block-size", EOpt::BlockSize, true, "text bytes per show or trace block, 1..125 (default 120)"},
    {"--answer-delay", EOpt::AnswerDelay, true, "ms before every answer (default 0)"},
    {"--line-speed", EOpt::LineSpeed, true, "emulated line speed in bytes per second (default: unpaced)"},
    {"--fixture", EOpt::Fixture, true, "file of program lines (default: the shipped fixture)"},
    {"--alive-interval", EOpt::AliveInterval, true, "ms between the PBX's alive checks (default: none)"},
    {"--connect-speed", EOpt::ConnectSpeed, true, "speed text after CONNECT (default 115200)"},
    {"--guard", EOpt::Guard, true, "modem escape guard time in ms (default 1000)"},
    {"--echo", EOpt::Echo, false, "the modem echoes commands"},
    {"--restart-ms", EOpt::Restart, true, "ms the PBX takes to restart after a reset or country setting (default 0)"},
    {"--fault", EOpt::Fault, true, "KIND[:CC:DD][@N][xT][=V] (repeatable)"},
    {"--help", EOpt::Help, false, "this text"},
}};

}  // namespace

bool CPbxSimOptions::ParseFault(const std::string& text, SPbxSimFault& fault, std::string& error) {
  std::size_t at = 0;
  const std::string name = Field(text, at);
  bool known = false;
  for (const SFaultName& entry : kFaultNames) {
    if (name == entry.name) {
      // Starting from a fresh fault gives every part that the text leaves out its default and
      // clears what the caller passed in.
      fault = SPbxSimFault{};
      fault.kind = entry.kind;
      known = true;
    }
  }
  if (!known) {
    error = "unknown fault kind \"" + name + "\"";
    return false;
  }
  // Each turn takes one mark and the text up to the next. "drop:02:10@3x2" sets class 0x02 and
  // command 0x10, then nth 3, then times 2, so the third and fourth matching frames are hit. The
  // '@', 'x' and '=' parts may come in any order.
  while (at < text.size()) {
    const char mark = text[at++];
    const std::string value = Field(text, at);
    int number = 0;
    bool good = false;
    if (mark == ':') {
      good = ToInt(value, 16, 0, 255, number);
      if (good) fault.frameClass = static_cast<std::uint8_t>(number);
      // The command is read in the same turn as the class, because a colon at the top of the loop
      // means a class. With a single ":CC" the command keeps its default.
      if (good && at < text.size() && text[at] == ':') {
        ++at;
        good = ToInt(Field(text, at), 16, 0, 255, number);
        if (good) fault.command = static_cast<std::uint8_t>(number);
      }
    } else if (mark == '@') {
      // Starts at 1 because the fault plan raises its count before comparing, so the first
      // occurrence is number 1.
      good = ToInt(value, 10, 1, INT_MAX, fault.nth);
    } else if (mark == 'x') {
      // 0 is allowed and means no upper limit: the fault hits every matching occurrence from nth
      // on.
      good = ToInt(value, 10, 0, INT_MAX, fault.times);
    } else if (mark == '=') {
      good = ToInt(value, 0, 0, 255, fault.value);
    }
    // A mark with nothing behind it also ends here, since ToInt refuses empty text. The fault may
    // then be partly filled, so the caller must not use it after false.
    if (!good) {
      error = "bad fault \"" + text + "\"";
      return false;
    }
  }
  return true;
}

std::string CPbxSimOptions::Usage() {
  std::string text = "usage: pbxsim [options]\n";
  for (const SOption& option : kOptions) {
    text += "  " + std::string(option.name) + (option.takesValue ? " VALUE" : "") + "\n      " + option.help + "\n";
  }
  text += "fault kinds:";
  for (const SFaultName& entry : kFaultNames) text += std::string(" ") + entry.name;
  text += "\n";
  return text;
}

// Settings are stored as they are read, so after false the members hold a mix of given values and
// defaults and should be discarded. A repeated option overwrites the earlier value, except that
// each --fault adds another entry. --help only sets a flag; later arguments are still checked, and
// a bad one makes the call fail.
bool CPbxSimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const SOption* option = nullptr;
    for (const SOption& candidate : kOptions) {
      // Names must match whole, so "--kind=2" is an unknown option; the value has to be the next
      // argument.
      if (args[i] == candidate.name) option = &candidate;
    }
    if (option == nullptr) {
      error = "unknown option " + args[i];
      return false;
    }
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
      }
      // The next argument is taken as the value whatever it looks like, even if it begins with
      // "--". This moves i on to the value, which the error message below has to undo.
      value = args[++i];
    }
    int number = 0;
    bool good = true;
    switch (option->what) {
      case EOpt::Pty: break;
      case EOpt::Modem: modem = true; break;
      case EOpt::Echo: config.modemEcho = true; break;
      case EOpt::Help: help = true; break;
      case EOpt::Password:
        good = value.size() <= 7;
        config.password = value;
        break;
      case EOpt::PasswordFile: {
        std::ifstream in(value);
        std::string password;
        good = in.good() && std::getline(in, password).good();
        while (!password.empty() && (password.back() == '\r' || password.back() == '\n')) password.pop_back();
        good = good && password.size() <= 7;
        config.password = password;
        // Until here value holds the file path; the replacement makes the error message give the
        // reason instead.
        if (!good) value = "(unreadable, or more than 7 characters)";
        break;
      }
      case EOpt::Kind:
        good = ToInt(value, 0, 0, 255, number);
        // The field is a single byte while ToInt writes an int, hence the detour through number.
        // On a bad value number is still 0 and that is stored, but the call then returns false.
        config.pbxKind = static_cast<std::uint8_t>(number);
        break;
      case EOpt::Model:
        good = ToInt(value, 0, 0, 255, number);
        config.model = static_cast<std::uint8_t>(number);
        break;
      case EOpt::SuccessKind: good = ToInt(value, 0, 0, 2, config.successKind); break;
      case EOpt::WakeStatus: good = ToInt(value, 0, 0, 255, config.wakeStatus); break;
      case EOpt::VersionText: config.versionText = value; break;
      case EOpt::VersionDetail: good = !value.empty() && value.size() <= 200; config.versionDetail = value; break;
      case EOpt::BootVersion: good = !value.empty() && value.size() <= 200; config.bootVersion = value; break;
      case EOpt::BlockSize: good = ToInt(value, 10, 1, 125, config.blockSize); break;
      case EOpt::AnswerDelay: good = ToInt(value, 10, 0, 600000, config.answerDelayMs); break;
      case EOpt::LineSpeed: good = ToInt(value, 10, 0, 100000000, config.lineBytesPerSecond); break;
      case EOpt::Fixture: good = !value.empty(); config.linesPath = value; break;
      case EOpt::AliveInterval: good = ToInt(value, 10, 0, 3600000, config.aliveCheckIntervalMs); break;
      case EOpt::ConnectSpeed: good = !value.empty() && value.size() <= 40; config.modemConnectSpeed = value; break;
      case EOpt::Guard: good = ToInt(value, 10, 0, 60000, config.modemGuardMs); break;
      case EOpt::Restart: good = ToInt(value, 10, 0, 600000, config.restartMs); break;
      case EOpt::Fault: {
        SPbxSimFault fault;
        // Returns directly because ParseFault has already written its own message, which the
        // general one below would overwrite.
        if (!ParseFault(value, fault, error)) return false;
        config.faults.push_back(fault);
        break;
      }
    }
    if (!good) {
      // Steps back from the value to the option name: for "--block-size 200" i is at "200", and
      // the message reads "bad value for --block-size: 200".
      error = "bad value for " + args[i - (option->takesValue ? 1 : 0)] + ": " + value;
      return false;
    }
  }
  return true;
}
