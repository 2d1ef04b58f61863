// The PBX simulator: the PBX's side of the maintenance frames (wake, logon, version, show, edit,
// download, memory, trace, reset, model, alive check, error reports) over a pseudo-terminal, an
// in-process virtual port, a Hayes modem front end on either, or an in-process USB unit.
//
// What the PBX does beyond answering: a reset (kind 0 normal, 1 to default, 16 into the download
// state) and a country setting (command line 995) restart it: it answers, the link drops (a
// modem's carrier goes; every other line goes silent), and after the restart time it waits for a
// wake and a logon again. In the download state (PbxSimDownload.h) its wake answer has status
// 0x10, it serves no data requests, and a download whose end frame has the right sum installs the
// image: the PBX restarts with the image's versions, its factory password and its factory data.
// A boot program is taken in any state, without a restart.
// Kind 1 and
// the data clear 999A bring back the lines it started with, 999S, 999C, 999E, 999D, 999P and 999X
// those of one area. A model setting changes the model of the version answer, a country setting
// the model of its country. The logon password is the one stored by the last edit of program 002
// that holds one (4 to 7 digits); a restore to default brings back the configured one. Memory
// reads and writes go to a memory image whose regions say what may be read and written.
//
// Use in a test:
//   SPbxSimConfig config;            // defaults: password "1234", kind 1, success kind 0, ...
//   config.lines = {"103S/1/", "001S01/ABC/"};
//   CPbxSim sim(config);
//   std::string device;
//   ASSERT_EQ(sim.StartOnPty(device), PBXSIM_OK);   // connect the console to `device`
//   ...
//   sim.Stop();                      // also done by the destructor
//
// Every call is safe from any thread; the simulator serves on one thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ISerialPort;
class CVirtualPortPair;

// Result codes of the simulator's own calls.
enum EPbxSimResult : int {
  PBXSIM_OK = 0,
  PBXSIM_ERR_RUNNING = 1,      // already serving: stop first
  PBXSIM_ERR_NOT_RUNNING = 2,  // the call needs a running simulator (or the other transport)
  PBXSIM_ERR_OPEN = 3,         // the pseudo-terminal or port could not be opened or set up
  PBXSIM_ERR_FIXTURE = 5,      // the line fixture could not be read
  PBXSIM_ERR_ARGUMENT = 6,     // a configuration value or argument out of range
  PBXSIM_ERR_LINK = 7          // the transport failed or the message was refused
};

// Class and command wildcard of a fault; also the counting key of the wake sequence, which has
// no class and command of its own (its two bytes 08 0D stand for them).
constexpr std::uint8_t PBXSIM_ANY = 0xFF;
constexpr std::uint8_t PBXSIM_WAKE_CLASS = 0x08;
constexpr std::uint8_t PBXSIM_WAKE_COMMAND = 0x0D;

enum class EPbxSimFault : std::uint8_t {
  // On the PBX's frames on their way out; counted per class and command of the PBX's frame
  // (00 00 wake answer, 03 02 version answer, 02 13 show block, 01 04 download data answer, ...).
  // A frame hit by one of these is still kept as the last frame of its kind, so the console's
  // error report gets the good frame again.
  Drop,              // not sent at all
  Corrupt,           // one content byte flipped, check byte left as it was
  BadCheck,          // check byte wrong
  BadLength,         // a length the console does not accept for that answer (check byte right)
  WrongBlockNumber,  // block number one too high (show and trace blocks, download data answer)
  WrongBlockKind,    // a block kind refused at its place (show and trace blocks)
  Refuse,            // the status byte (byte 3) replaced by `value`
  // On the console's frames on their way in; counted per class and command of the console's frame
  // (08 0D wake, 00 01 password, 03 01 version, 02 11 show, 02 14 show acknowledge, ...).
  NoAnswer,           // taken in and counted, but neither handled nor answered
  ReportCheckError,   // handled as received with a bad check byte: the PBX sends F0 FE
  ReportLengthError,  // handled as received with a bad length: the PBX sends F0 FD
  NoCarrier,          // modem line: the carrier drops as the frame arrives (text "NO CARRIER")
  // On the modem's command lines (class and command not used; nth counts AT command lines).
  ModemError,     // the command is answered "ERROR"
  ModemSilent,    // the command is not answered
  DialNoCarrier,  // a dial command is answered "NO CARRIER" (nth counts dial commands)
  // On the console's frames on their way in, as ReportLengthError, but the report is followed in
  // the same write by the first bytes of a frame that never ends (what is left of a broken
  // exchange on the line).
  ReportWithLeftover,
  // On the console's edit frames (02 01) on their way in: the PBX refuses the edit whole, stores
  // none of its lines and answers it with the status byte `value`.
  RefuseEdit,
  // On the console's edit, reset, model-setting, memory and trace frames on their way in: the PBX
  // refuses the request, does nothing of it and answers it with the status byte `value`.
  RefuseRequest,
  // On the PBX's frames on their way out: the link is lost as the frame goes (it is not sent),
  // for `value` x 100 ms of the scaled clock: nothing comes in or goes out, and after it the PBX
  // waits for a wake again (a cable pulled out and put back in).
  LinkLost,
  // On the PBX's restarts (class and command not used; nth counts restarts): the restart takes
  // `value` x 100 ms of the scaled clock instead of the restart time (a PBX that does not come
  // back while the console waits for it).
  SlowRestart,
  // On the console's download end frames (01 05) on their way in: the PBX finds the image's sum
  // wrong (as if a block had been garbled on the way) and installs nothing.
  WrongSum,
};

struct SPbxSimFault {
  EPbxSimFault kind = EPbxSimFault::Drop;
  std::uint8_t frameClass = PBXSIM_ANY;
  std::uint8_t command = PBXSIM_ANY;
  int nth = 1;     // the first occurrence that it hits, counted from 1
  int times = 1;   // how many occurrences in a row it hits; 0: every one from the nth on
  int value = 1;   // Refuse, RefuseEdit, RefuseRequest: the status byte to send
};

// One region of the PBX's memory image. Bytes never written read as the low byte of their address.
struct SPbxSimMemoryRegion {
  std::uint32_t start = 0;
  std::uint32_t size = 0;  // bytes
  bool readable = true;
  bool writable = true;
};

struct SPbxSimConfig {
  std::string password = "1234";  // system password (at most 7 characters)
  std::uint8_t pbxKind = 1;       // byte 4 of the wake answer (the console's PbxType)
  std::uint8_t model = 0;         // byte 4 of the version answer; a model setting changes it
  int successKind = 0;            // 0, 1, 2: wake status 0x00, 0x01, 0x10 (console modes 5, 6, 7)
  int wakeStatus = -1;            // 0..255: send this wake status instead (0xF0, 0xF1 refuse)
  std::string versionText = "VRLMD420V010";   // 12 characters, padded with blanks or cut
  std::string versionDetail = "D420-01.000";  // at least 1 character
  std::string bootVersion = "BOOT-01.00";     // at least 1 character
  int blockSize = 120;            // text bytes per show block and data bytes per trace block, 1..125
  int answerDelayMs = 0;          // pause before every answer
  int lineBytesPerSecond = 0;     // emulated line speed in both directions, byte by byte; 0: as fast as it goes
  std::string linesPath;          // fixture file; empty: DefaultLinesPath()
  std::vector<std::string> lines; // when not empty: the PBX data, instead of any file
  std::vector<std::uint8_t> traceData;  // answered to a trace request; empty: 300 pattern bytes
  int aliveCheckIntervalMs = 0;   // the PBX sends its alive check this often while idle; 0: never
  std::string modemConnectSpeed = "115200";  // "CONNECT <speed>" after a dial or "ATO"
  int modemGuardMs = 1000;        // silence after "+++" before the modem takes the escape
  bool modemEcho = false;         // the modem echoes command-mode input (E1); "ATE" switches it
  int partialFrameMs = 500;       // a frame begun and not completed in this time: bad length
  int restartMs = 0;              // after a reset, a country setting or an update the PBX is silent this long
  // What a software update leaves: the logon password, and the data (empty: no programs set).
  std::string factoryPassword = "9046";
  std::vector<std::string> factoryLines;
  // The memory image; empty: DefaultMemoryRegions(), the layout the console's memory map names.
  std::vector<SPbxSimMemoryRegion> memoryRegions;
  std::vector<SPbxSimFault> faults;
};

// Counts of what the PBX received and did since the start (or the last ResetCounters).
struct SPbxSimCounters {
  int wakes = 0;             // wake sequences answered
  int logons = 0;            // passwords accepted
  int passwordRefusals = 0;
  int versions = 0;
  int bootVersions = 0;
  int disconnects = 0;
  int edits = 0;             // edit requests accepted
  int editLines = 0;         // lines stored by them
  int shows = 0;             // show requests accepted
  int showBlocks = 0;        // show blocks sent (resends included)
  int downloadBlocks = 0;    // download data blocks accepted
  int downloadsEnded = 0;    // download ends answered with success (sum right)
  int downloadSumErrors = 0; // download ends whose sum did not match
  int downloadRefusals = 0;  // download frames refused for their order (or with none under way)
  int updates = 0;           // images installed in the download state (main software or boot)
  int memoryReads = 0;
  int memoryWrites = 0;
  int traces = 0;
  int traceBlocks = 0;
  int resets = 0;            // resets answered with success
  int restarts = 0;          // restarts completed (the PBX waits for a wake again)
  int modelSettings = 0;
  int countrySettings = 0;   // country settings (995) taken
  int ogmClears = 0;         // DISA message clears (599) taken
  int voiceCardInits = 0;    // voice message card initialisations (808) taken
  int dataClears = 0;        // data clear requests (999) taken
  int memoryRefusals = 0;    // memory reads and writes refused for their region
  int aliveChecks = 0;       // alive checks sent
  int aliveAnswers = 0;      // alive answers received
  int lengthReports = 0;     // the console's F0 FD received
  int checkReports = 0;      // the console's F0 FE received
  int resends = 0;           // frames sent again for such a report
  int reportsSent = 0;       // F0 FD and F0 FE sent by the PBX
  int badFrames = 0;         // frames received with a bad length or check byte
  int unknownFrames = 0;     // frames of a class and command the PBX does not know
  int ignoredFrames = 0;     // frames dropped because the PBX was not logged on
  int faultsFired = 0;
  int modemCommands = 0;     // AT command lines
  int dials = 0;             // dials answered CONNECT
  int escapes = 0;           // "+++" taken
  int hangups = 0;           // on-hook commands and dropped carriers
  int lastEditParameter = -1;
  int lastShowParameter = -1;
  int lastDownloadParameter = -1;
  int lastResetKind = -1;
  int lastModel = -1;
  int lastCountry = -1;      // the code of the last country setting (1 to 4)
  // The areas of the last data clear request, as bits: 1 all, 2 System (999S), 4 CO (999C),
  // 8 Extension (999E), 16 DSS console (999D), 32 the sixth area (999P), 64 speed dial (999X).
  int lastDataClear = 0;
};

class CPbxSim {
 public:
  explicit CPbxSim(SPbxSimConfig config = {});
  ~CPbxSim();  // stops and joins
  CPbxSim(const CPbxSim&) = delete;
  CPbxSim& operator=(const CPbxSim&) = delete;

  // The fixture read when neither `lines` nor `linesPath` is given: data/system-lines.txt beside
  // the simulator's sources when present, else data/basic-lines.txt.
  static std::string DefaultLinesPath();
  // The memory image of a PBX: RAM 0x000000-0x07FFFF read and write, program ROM
  // 0x100000-0x17FFFF read only, control registers 0x200000-0x2000FF write only.
  static std::vector<SPbxSimMemoryRegion> DefaultMemoryRegions();

  // Transports. The first start loads the PBX data (PBXSIM_ERR_FIXTURE when the file cannot be
  // read); later starts keep it, as a PBX keeps its data from call to call. Each start serves
  // until Stop. `modem`: a Hayes modem stands in front of the PBX (command mode first).
  // Durations of the configuration (answer delay, guard, partial frame, alive interval, restart) run on
  // the platform's scaled clock (VRLM_CLOCK_SCALE); the emulated line speed is real time.
  int StartOnPty(std::string& slavePath, bool modem = false);  // the device for the console
  // An open descriptor of a byte stream (terminal, socket); it is made non-blocking; the caller
  // keeps and closes it after Stop.
  int StartOnFd(int fd, bool modem = false);
  // Any port of platform/serial (a pty master, a side of a virtual port pair); the caller keeps it
  // open until Stop.
  int StartOnPort(ISerialPort& port, bool modem = false);
  // One side of an in-process virtual port pair; the console uses the other side. The PBX
  // raises its DTR and RTS (the console sees DSR and CTS); behind a modem the console's side
  // also sees DCD while a call stands, and the console dropping DTR hangs the call up.
  int StartOnVirtualPort(CVirtualPortPair& pair, int side, bool modem = false);
  // In-process USB unit: every message from the host is one frame (the wake sequence included);
  // the PBX's frames reach `toHost` one per call, on the simulator's thread.
  int StartUsbUnit(std::function<void(const std::uint8_t* data, std::size_t length)> toHost);
  int UsbDeliver(const std::uint8_t* data, std::size_t length);  // one message from the host
  void Stop();
  bool IsRunning() const;

  // Settings and faults: take effect from the next frame; the fault counts start again.
  SPbxSimConfig GetConfig() const;
  void SetConfig(const SPbxSimConfig& config);  // all but `lines` and `linesPath`
  void SetFaults(const std::vector<SPbxSimFault>& faults);

  // The PBX data: program lines keyed by header (the text before the first "/"), in order.
  std::vector<std::string> GetLines() const;
  bool GetLine(const std::string& header, std::string& line) const;
  void SetLine(const std::string& line);  // replaces the line of the same header, else appends
  void SetLines(const std::vector<std::string>& lines);  // also what a reset to default restores

  // Memory (unwritten bytes read as the low byte of their address), trace data, the download.
  std::vector<std::uint8_t> ReadMemory(std::uint32_t address, std::size_t length) const;
  void WriteMemory(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> GetTraceData() const;
  void SetTraceData(const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> GetDownloadImage() const;  // the bytes of the last download
  bool InDownloadState() const;

  // What the PBX received: counters, frames by class and command, the last frames themselves
  // (at most 4096 kept; the wake sequence as its two bytes).
  SPbxSimCounters GetCounters() const;
  int GetReceivedCount(std::uint8_t frameClass, std::uint8_t command) const;
  std::vector<std::vector<std::uint8_t>> GetReceivedFrames() const;
  void ResetCounters();

  // Unprompted events of the PBX.
  int Restart();         // restarts now, as after a reset (the link drops; PBXSIM_ERR_NOT_RUNNING)
  bool IsRestarting() const;
  int SendAliveCheck();  // sends F0 01 now
  int DropCarrier();     // modem: the carrier drops now ("NO CARRIER", back to command mode)

 private:
  struct SImpl;
  std::unique_ptr<SImpl> m_impl;
};
