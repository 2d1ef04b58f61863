// Frame codec of the PBX link: the request frames, the answer table and its one decoder, the
// multi-block state and the frame lists.
#include "comm/ClsFrameCodec.h"

#include "comm/CommTypes.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace comm;

namespace {

// How the console checks an answer's LEN: exactly `len`, or more than `len`.
enum LenRule : BYTE { kExact, kMoreThan };

// One row per PBX answer frame: the step it answers, its length rule and the step's codes for
// a bad length and a bad check byte.
struct SAnswerDesc {
  BYTE cls;
  BYTE cmd;
  BYTE step;  // 0: the current step (the PBX's error reports)
  // Counts the whole frame, length byte and check byte included. Exactly 5 is length, class,
  // command, status and check.
  BYTE len;
  LenRule rule;
  WORD badLength;
  WORD badCheck;
  // Decode's default branch reads this. A row left at 0 there ends as COMM_ERR_COMMUNICATION, so a
  // new answer needs either a code here or a case of its own in Decode.
  WORD refused = 0;  // answers whose status alone decides: the result of a nonzero status
};

// The length rules also keep Decode's fixed offsets inside the frame. The version answer must be
// longer than 18 bytes, so count - 18 cannot wrap below zero. Lowering a length here means
// checking the offsets in the matching case.
constexpr std::array<SAnswerDesc, 19> kAnswers{{
    {0x00, 0x00, kStepWake, 6, kExact, 52, 53},
    {0x00, 0x02, kStepPassword, 5, kExact, 58, 59},
    {0x03, 0x02, kStepVersion, 18, kMoreThan, 64, 65},
    {0x03, 0x04, kStepBootVersion, 4, kMoreThan, 160, 161},
    {0x01, 0x02, kStepDownloadStart, 5, kExact, 100, 101},
    {0x01, 0x04, kStepDownloadData, 7, kExact, 109, 110},
    {0x01, 0x06, kStepDownloadEnd, 5, kExact, 116, 117},
    {0x02, 0x02, kStepEdit, 5, kExact, 71, 72, 68},
    {0x02, 0x12, kStepShow, 5, kExact, 85, 86, 82},
    {0x02, 0x13, kStepShowAck, 7, kMoreThan, 90, 91},
    {0x04, 0x04, kStepModel, 5, kExact, 154, 155, 151},
    {0x04, 0x02, kStepReset, 5, kExact, 148, 149, 145},
    {0x05, 0x02, kStepMemoryRead, 10, kMoreThan, 128, 129},
    {0x05, 0x04, kStepMemoryWrite, 5, kExact, 122, 123, 119},
    {0x05, 0x06, kStepTrace, 5, kExact, 134, 135, 131},
    {0x05, 0x07, kStepTraceAck, 7, kMoreThan, 139, 140},
    {0xF0, 0x01, kStepAliveAnswer, 5, kExact, 163, 164},
    {0xF0, 0xFD, kStepNone, 6, kExact, 167, 168},
    {0xF0, 0xFE, kStepNone, 6, kExact, 171, 172},
}};

// Returns a pointer into the static table, or null for a pair that has no row. The first match
// wins, so a class and command pair must appear once.
const SAnswerDesc* FindAnswer(BYTE cls, BYTE cmd) {
  for (const auto& d : kAnswers) {
    if (d.cls == cls && d.cmd == cmd) return &d;
  }
  return nullptr;
}

// The answer each step waits for, named by the console's check-error report after a time-out.
struct SAwaited {
  BYTE step;
  BYTE cls;
  BYTE cmd;
};
// Each pair here also has a row in kAnswers, which Decode needs to find the codes for a frame too
// short to name itself. Steps without a row make AwaitedAnswer return false.
constexpr std::array<SAwaited, 16> kAwaited{{
    {kStepWake, 0x00, 0x00},         {kStepPassword, 0x00, 0x02},     {kStepVersion, 0x03, 0x02},
    {kStepBootVersion, 0x03, 0x04},  {kStepEdit, 0x02, 0x02},         {kStepShow, 0x02, 0x12},
    {kStepShowAck, 0x02, 0x13},      {kStepDownloadStart, 0x01, 0x02}, {kStepDownloadData, 0x01, 0x04},
    {kStepDownloadEnd, 0x01, 0x06},  {kStepMemoryWrite, 0x05, 0x04},  {kStepMemoryRead, 0x05, 0x02},
    {kStepTrace, 0x05, 0x06},        {kStepTraceAck, 0x05, 0x07},     {kStepReset, 0x04, 0x02},
    {kStepModel, 0x04, 0x04},
}};

// Results of the PBX's reports by the class (and command) of the console frame they name:
// {class, command or -1 for any, length-error result, check-error result}.
struct SReportRow {
  BYTE cls;
  // An int, not a BYTE, so that -1 can stand apart from all 256 command values.
  int cmd;
  WORD lengthErr;
  WORD checkErr;
};
// Searched from the top by ReportResult. A report that names a frame of class 0x02, whatever its
// command, gives 69 for a length error and 70 for a check error.
constexpr std::array<SReportRow, 9> kReportRows{{
    {0x00, 0x01, 56, 57},
    {0x00, 0x11, 56, 57},
    {0x01, 0x01, 98, 99},
    {0x01, 0x04, 106, 107},
    {0x01, 0x05, 114, 115},
    {0x02, -1, 69, 70},
    {0x03, -1, 62, 63},
    {0x04, -1, 146, 147},
    {0x05, -1, 126, 127},
}};
// These two apply when the class and command in a report match no row above.
constexpr WORD kReportOtherLength = 168;
constexpr WORD kReportOtherCheck = 172;

// Modem dialogue: the word that accepts each step's answer ("NG" also accepts step 1).
struct SModemAnswer {
  BYTE step;
  const char* word;
  const char* alsoWord;
  bool ignoreNoise;  // PROTOCOL, COMPRESSION and RING lines are ignored
};
constexpr std::array<SModemAnswer, 7> kModemAnswers{{
    {kStepMdmInitialize, "OK", "NG", false},
    {kStepMdmOffHook, "OK", nullptr, false},
    {kStepMdmDial, "CONNECT", nullptr, true},
    {kStepMdmInit, "OK", nullptr, false},
    {kStepMdmOnline, "CONNECT", nullptr, true},
    {kStepMdmEscape, "OK", nullptr, false},
    {kStepMdmOnHook, "OK", nullptr, false},
}};

constexpr std::size_t kModemMaxLines = 10;
constexpr std::size_t kModemMaxLine = 99;

// Case-sensitive match at the start of the line: "CONNECT 9600" starts with "CONNECT", but a word
// further along the line does not count.
bool StartsWith(const std::string& s, const char* word) {
  const std::size_t n = std::strlen(word);
  return s.size() >= n && s.compare(0, n, word) == 0;
}

// The lines of a modem text: the stretches between line feeds after the first one, without
// their CR; at most 10 lines of at most 99 characters.
std::vector<std::string> ModemLines(const BYTE* data, std::size_t count) {
  // Text before the first line feed, such as an echoed command, is skipped. "\r\nCONNECT 9600\r\n"
  // gives the one line "CONNECT 9600", while "OK\r\n" without a leading line feed gives none.
  // Empty stretches are kept as lines and count towards the limit of 10.
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < count && data[i] != '\n') ++i;
  while (i < count && lines.size() < kModemMaxLines) {
    ++i;  // past the line feed
    std::size_t start = i;
    while (i < count && data[i] != '\n') ++i;
    if (i >= count) break;  // the stretch after the last line feed is not a line
    std::string line(reinterpret_cast<const char*>(data + start), i - start);
    // Takes off one CR at most, and before the cut to 99 characters, so the CR does not use up
    // room.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kModemMaxLine) line.resize(kModemMaxLine);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Low byte first, as for every word and double word of the link: 0x1234 goes out as 34 12.
void PutWord(CommFrame& f, WORD v) {
  f.push_back(LOBYTE(v));
  f.push_back(HIBYTE(v));
}
void PutDword(CommFrame& f, DWORD v) {
  for (int i = 0; i < 4; ++i) f.push_back(static_cast<BYTE>(v >> (8 * i)));
}
WORD GetWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD GetDword(const BYTE* p) {
  // Each byte is widened to DWORD before the shift. A BYTE would be promoted to int, and a top
  // byte of 0x80 or more shifted by 24 would reach the sign bit.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

// `n` bounds the bytes that may be read, `limit` the characters that are kept. The text need not
// hold a NUL.
std::string Text(const BYTE* p, std::size_t n, std::size_t limit) {
  std::size_t len = 0;
  while (len < n && p[len] != 0) ++len;  // a NUL ends a text
  return std::string(reinterpret_cast<const char*>(p), std::min(len, limit));
}

}  // namespace

// The complement makes a whole frame, check byte included, add up to 0xFF modulo 256, which is the
// test Decode applies. For 05 03 01 00 the sum is 09, the check byte F6, and the total FF.
BYTE CClsFrameCodec::CheckByte(const BYTE* data, std::size_t count) {
  BYTE sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + data[i]);
  return static_cast<BYTE>(~sum);
}

// Lays out length, class, command, parameters and check byte; the 4 is everything except the
// parameters. Longer parameters are cut without a report, so callers must keep to kMaxFrame - 4
// themselves.
CommFrame CClsFrameCodec::BuildFrame(BYTE cls, BYTE cmd, const BYTE* params, std::size_t count) {
  count = std::min<std::size_t>(count, kMaxFrame - 4);
  CommFrame f;
  f.reserve(count + 4);
  f.push_back(static_cast<BYTE>(count + 4));
  f.push_back(cls);
  f.push_back(cmd);
  // With a count of 0, `params` may be null and is not touched.
  if (count) f.insert(f.end(), params, params + count);
  // Computed before it is appended, so it covers the length byte but not itself.
  f.push_back(CheckByte(f.data(), f.size()));
  return f;
}

// Two bare bytes that do not go through BuildFrame: no length, class, command or check byte.
CommFrame CClsFrameCodec::BuildWake() { return CommFrame{0x08, 0x0D}; }

// The parameters are a character count, at most 7 characters and a closing 0x0D. "ABC" gives 03 41
// 42 43 0D, a frame of 9 bytes. The field may be full without a NUL, since the scan also stops at
// fieldSize.
CommFrame CClsFrameCodec::BuildPassword(const char* password, std::size_t fieldSize) {
  std::size_t n = 0;
  while (n < fieldSize && n < 7 && password[n] != 0) ++n;
  std::vector<BYTE> p;
  p.push_back(static_cast<BYTE>(n));
  p.insert(p.end(), password, password + n);
  p.push_back(0x0D);
  return BuildFrame(0x00, 0x01, p.data(), p.size());
}

CommFrame CClsFrameCodec::BuildVersion() {
  const BYTE p = 0;
  return BuildFrame(0x03, 0x01, &p, 1);
}
CommFrame CClsFrameCodec::BuildBootVersion() {
  const BYTE p = 0;
  return BuildFrame(0x03, 0x03, &p, 1);
}
CommFrame CClsFrameCodec::BuildDisconnect() {
  const BYTE p = 0;
  return BuildFrame(0x00, 0x11, &p, 1);
}
CommFrame CClsFrameCodec::BuildDownloadStart(BYTE param) { return BuildFrame(0x01, 0x01, &param, 1); }

// Builds the frames for the whole image in advance, copying the bytes into them. A null image or a
// length of 0 gives an empty list.
std::vector<CommFrame> CClsFrameCodec::BuildDownloadData(const BYTE* image, DWORD length) {
  std::vector<CommFrame> frames;
  if (!image) return frames;
  // Rounds up, so a rest gets a block of its own: two full blocks plus one byte make 3 frames, the
  // last with 1 data byte.
  const DWORD blocks = (length + kDownloadBlock - 1) / kDownloadBlock;
  frames.reserve(blocks);
  for (DWORD i = 0; i < blocks; ++i) {
    const DWORD offset = i * kDownloadBlock;
    const DWORD n = std::min<DWORD>(kDownloadBlock, length - offset);
    CommFrame p;
    // The number is the low 16 bits of the index and starts again at 0 after 65535; the 32-bit
    // offset still tells such blocks apart. Number and offset take 6 bytes, so kDownloadBlock + 6
    // must not exceed kMaxFrame - 4, or BuildFrame cuts the end off the data.
    PutWord(p, static_cast<WORD>(i & 0xFFFF));
    PutDword(p, offset);
    p.insert(p.end(), image + offset, image + offset + n);
    frames.push_back(BuildFrame(0x01, 0x03, p.data(), p.size()));
  }
  return frames;
}

CommFrame CClsFrameCodec::BuildDownloadEnd(WORD sum) {
  CommFrame p;
  // Sends the complement of the caller's sum, low byte first: 0x1234 becomes 0xEDCB and goes out
  // as CB ED.
  PutWord(p, static_cast<WORD>(~sum));
  return BuildFrame(0x01, 0x05, p.data(), p.size());
}

CommFrame CClsFrameCodec::BuildEdit(BYTE param, const std::string& text) {
  CommFrame p{param};
  // The text goes out without a terminator, as the frame length delimits it. Anything from
  // kCommandTextLimit - 1 characters on is dropped without a report.
  p.insert(p.end(), text.begin(), text.begin() + std::min<std::size_t>(text.size(), kCommandTextLimit - 1));
  return BuildFrame(0x02, 0x01, p.data(), p.size());
}
CommFrame CClsFrameCodec::BuildShow(BYTE param, const std::string& text) {
  CommFrame p{param};
  p.insert(p.end(), text.begin(), text.begin() + std::min<std::size_t>(text.size(), kCommandTextLimit - 1));
  return BuildFrame(0x02, 0x11, p.data(), p.size());
}
// The block number travels low byte first, as in the block it acknowledges. BuildTraceAck uses the
// same layout under its own class and command.
CommFrame CClsFrameCodec::BuildShowAck(BYTE status, WORD block) {
  const BYTE p[3] = {status, LOBYTE(block), HIBYTE(block)};
  return BuildFrame(0x02, 0x14, p, sizeof p);
}
CommFrame CClsFrameCodec::BuildModel(BYTE model) { return BuildFrame(0x04, 0x03, &model, 1); }
CommFrame CClsFrameCodec::BuildReset(BYTE kind) { return BuildFrame(0x04, 0x01, &kind, 1); }
// Decode accepts the answer only if it echoes this address and length, which it compares with
// memoryAddress and memoryLength of the context.
CommFrame CClsFrameCodec::BuildMemoryRead(DWORD address, BYTE length) {
  CommFrame p;
  PutDword(p, address);
  p.push_back(length);
  return BuildFrame(0x05, 0x01, p.data(), p.size());
}
CommFrame CClsFrameCodec::BuildMemoryWrite(DWORD address, const BYTE* data, BYTE count) {
  // Cut before the count is written into the frame, so the count sent matches the data bytes that
  // follow it.
  count = static_cast<BYTE>(std::min<int>(count, kMemoryMax));
  CommFrame p;
  PutDword(p, address);
  p.push_back(count);
  if (count) p.insert(p.end(), data, data + count);
  return BuildFrame(0x05, 0x03, p.data(), p.size());
}
CommFrame CClsFrameCodec::BuildTrace() {
  const BYTE p = 0;
  return BuildFrame(0x05, 0x05, &p, 1);
}
CommFrame CClsFrameCodec::BuildTraceAck(BYTE status, WORD block) {
  const BYTE p[3] = {status, LOBYTE(block), HIBYTE(block)};
  return BuildFrame(0x05, 0x08, p, sizeof p);
}
CommFrame CClsFrameCodec::BuildAliveAnswer() {
  const BYTE p = 0;
  return BuildFrame(0xF0, 0x02, &p, 1);
}
// `cls` and `cmd` name the answer being refused, as Decode leaves them in errClass and errCmd. The
// PBX's own reports arrive under the same 0xF0 0xFD and 0xF0 0xFE.
CommFrame CClsFrameCodec::BuildLengthErr(BYTE cls, BYTE cmd) {
  const BYTE p[2] = {cls, cmd};
  return BuildFrame(0xF0, 0xFD, p, 2);
}
CommFrame CClsFrameCodec::BuildCheckErr(BYTE cls, BYTE cmd) {
  const BYTE p[2] = {cls, cmd};
  return BuildFrame(0xF0, 0xFE, p, 2);
}

std::string CClsFrameCodec::DialCharacters(const char* number, std::size_t fieldSize) {
  // Digits, the tone keys and the pause and wait-for-tone modifiers; anything else (CR, LF,
  // ';' back to command mode, spaces and dashes of a written number) is left out.
  static constexpr const char* kDial = "0123456789*#,Ww";
  std::string out;
  // The stop at NUL also matters for strchr below, which would find the list's own terminator and
  // accept a NUL. "03-12 34;" gives "031234".
  for (std::size_t i = 0; i < fieldSize && number[i] != 0; ++i) {
    if (std::strchr(kDial, number[i]) != nullptr) out.push_back(number[i]);
  }
  return out;
}

std::string CClsFrameCodec::BuildModemCommand(int step, const SConnectInfo& info) {
  // The record's text fields may be full to the last byte without a NUL, so their length is found
  // within the field size.
  auto field = [](const char* p, std::size_t n) {
    std::size_t len = 0;
    while (len < n && p[len] != 0) ++len;
    return std::string(p, len);
  };
  switch (step) {
    case kStepMdmInitialize:
    case kStepMdmInit:
      return field(info.ModemInitString, sizeof info.ModemInitString) + "\r";
    case kStepMdmOffHook:
      return "ATH1\r";
    case kStepMdmDial: {
      const std::string number = DialCharacters(info.PhoneNumber, sizeof info.PhoneNumber);
      // "03-1234" with dial type 0 becomes "ATDT031234" and a CR. A type other than 0 or 1 sends a
      // plain ATD without the number.
      if (info.DialType == 0) return "ATDT" + number + "\r";
      if (info.DialType == 1) return "ATDP" + number + "\r";
      return "ATD\r";
    }
    case kStepMdmOnline:
      return "ATO\r";
    case kStepMdmEscape:
      // Sent without the CR that ends the other commands; the escape sequence is not a command
      // line.
      return "+++";
    case kStepMdmOnHook:
      return "ATH0\r";
    default:
      return {};
  }
}

// On false `cls` and `cmd` keep the caller's values.
bool CClsFrameCodec::AwaitedAnswer(int step, BYTE& cls, BYTE& cmd) {
  for (const auto& a : kAwaited) {
    if (a.step == step) {
      cls = a.cls;
      cmd = a.cmd;
      return true;
    }
  }
  return false;
}

// Reads only class and command; the frame has not been checked yet, which is left to Decode. Short
// frames, unknown kinds and the PBX's error reports count for the step that is running.
int CClsFrameCodec::Classify(const BYTE* data, std::size_t count, int currentStep, int timerState) {
  if (count < 3) return currentStep;
  const SAnswerDesc* d = FindAnswer(data[1], data[2]);
  if (!d || d->step == kStepNone) return currentStep;
  // An alive check that comes while the timer runs gets a step of its own, so that it can be told
  // from one outside a running request.
  if (d->step == kStepAliveAnswer && timerState == kTimerRunning) return kStepAliveDuringTimeout;
  return d->step;
}

// `cls` and `cmd` are those inside the report, not those of the report frame. A check error for
// 0x02 0x11 gives 70; a length error for an unlisted class gives 168.
int CClsFrameCodec::ReportResult(bool checkError, BYTE cls, BYTE cmd) {
  for (const auto& r : kReportRows) {
    if (r.cls == cls && (r.cmd < 0 || r.cmd == cmd)) return checkError ? r.checkErr : r.lengthErr;
  }
  return checkError ? kReportOtherCheck : kReportOtherLength;
}

// Resets every result field so that one object can serve frame after frame. A field added to
// SDecoded needs a line here, or a value from the previous frame shows through.
void CClsFrameCodec::SDecoded::Clear(int forStep) {
  step = forStep;
  result = 0;
  status = 0;
  reportError = false;
  errClass = 0;
  errCmd = 0;
  // -1 means the answer carried no such value; 0 is a possible byte from the PBX.
  pbxType = -1;
  versionCode = -1;
  text.clear();
  detail.clear();
  lineText.clear();
  lineEnds.clear();
  data.clear();
  ackStatus = 0;
  blockAccepted = false;
  moreBlocks = false;
  firstLine = 0;
  speed.clear();
}

CClsFrameCodec::SDecoded CClsFrameCodec::Decode(const BYTE* data, std::size_t count, int step,
                                                const SContext& ctx) {
  SDecoded out;
  Decode(data, count, step, ctx, out);
  return out;
}

// Works in stages: find the answer's row, test the check byte, test the length, then evaluate the
// content under the lock. Only a failed check byte or length sets reportError; refusals further
// down leave it false.
void CClsFrameCodec::Decode(const BYTE* data, std::size_t count, int step, const SContext& ctx, SDecoded& out) {
  out.Clear(step);
  // A frame too short to name its class and command is taken as the answer awaited (and its
  // error report names that answer); it cannot pass the length check.
  BYTE cls = 0, cmd = 0;
  if (count >= 3) {
    cls = data[1];
    cmd = data[2];
  } else if (count == 0 || !AwaitedAnswer(step, cls, cmd)) {
    // Nothing names an answer here, so no error report is asked for.
    out.result = COMM_ERR_COMMUNICATION;
    return;
  }
  const SAnswerDesc* d = FindAnswer(cls, cmd);
  if (!d) {
    out.result = COMM_ERR_COMMUNICATION;  // an answer of an unknown kind
    return;
  }
  // 1. The check byte, before the length.
  BYTE sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = static_cast<BYTE>(sum + data[i]);
  // The check byte is part of the sum, so an intact frame gives exactly 0xFF. A frame wrong in
  // both check byte and length gets the check code.
  if (sum != 0xFF) {
    out.result = d->badCheck;
    out.reportError = true;
    out.errClass = cls;
    out.errCmd = cmd;
    return;
  }
  // 2. The length: the count must equal LEN and the answer's own rule.
  const bool lenOk = count == data[0] && (d->rule == kExact ? count == d->len : count > d->len);
  if (!lenOk) {
    out.result = d->badLength;
    out.reportError = true;
    out.errClass = cls;
    out.errCmd = cmd;
    return;
  }
  // Every length rule leaves at least 5 bytes, so byte 3 exists and is not the check byte. In the
  // PBX's error reports it holds the class of the frame complained about.
  const BYTE status = data[3];
  out.status = status;
  // Taken from here on because the cases share the wake result and the block state with ResetWake,
  // StartMultiBlock and AcceptCommand. The mutex is not recursive: no case may call a method that
  // locks it.
  std::lock_guard<std::mutex> lk(m_lock);
  switch (d->cls << 8 | d->cmd) {
    case 0x0000:  // wake: status, PBX type
      out.pbxType = data[4];
      if (status == 0x00 || status == 0x01 || status == 0x10) {
        out.result = status == 0x00 ? 0 : status == 0x01 ? 1 : 2;
        // Kept because the password and version answers return it as their own success result. A
        // wake status of 0x10 gives 2, and a version answer with status 0 then gives 2 as well.
        m_wakeResult = out.result;
      } else if (status == 0xF0) {
        out.result = 50;
      } else if (status == 0xF1) {
        out.result = 51;
      } else {
        out.result = COMM_ERR_COMMUNICATION;
      }
      break;
    case 0x0002:  // password
      // Without a remembered wake result a good password counts as 0, whereas the version answer
      // below fails with 61.
      if (status == 0) out.result = m_wakeResult.value_or(0);
      else out.result = status == 1 ? 55 : 59;
      break;
    case 0x0302:  // version: status, code, 12 text bytes, detail up to the check byte
      out.versionCode = data[4];
      out.text = Text(data + 5, 12, 12);
      // 17 bytes stand before the detail and the check byte after it, hence count - 18.
      out.detail = Text(data + 17, count - 18, 12);
      out.result = (status != 0 || !m_wakeResult) ? 61 : *m_wakeResult;
      break;
    case 0x0304:  // boot version: status, text up to the check byte
      out.text = Text(data + 4, count - 5, 12);
      out.result = status != 0 ? 157 : 0;
      break;
    case 0x0102:
      out.result = status == 0 ? 0 : status == 1 ? 96 : 97;
      break;
    case 0x0104:  // download data: status, echoed block number
      // A good status is not enough: the echoed number must be that of the block just sent, or the
      // result is 108.
      if (status == 0) out.result = GetWord(data + 4) == ctx.sentBlock ? 0 : 108;
      else out.result = status == 1 ? 103 : status == 3 ? 105 : 104;
      break;
    case 0x0106:
      out.result = status == 0 ? 0 : status == 1 ? 112 : 113;
      break;
    case 0x0502: {  // memory read: status, address, length, data
      if (status != 0) {
        out.result = 125;
        break;
      }
      const DWORD address = GetDword(data + 4);
      const BYTE length = data[8];
      const std::size_t have = count - 10;  // data bytes between byte 9 and the check byte
      // The answer must repeat the requested address and length and really hold that many bytes.
      // Testing `length` against `have` keeps the copy below off the check byte and the end of the
      // frame.
      if (address != ctx.memoryAddress || length != ctx.memoryLength || length > kMemoryMax || length > have) {
        out.result = 128;
        break;
      }
      out.data.assign(data + 9, data + 9 + length);
      out.result = 0;
      break;
    }
    case 0x0213:    // show answer block
    case 0x0507: {  // trace block
      // Both block kinds run through the same order checks and share m_lastKind and m_lastBlock;
      // result codes and payload differ.
      const bool show = d->cmd == 0x13;
      const BYTE kind = status;
      const WORD number = GetWord(data + 4);
      bool kindOk = false;
      // Kinds 0 and 1 may only open a sequence, right after StartMultiBlock. Kind 2 may follow 1
      // or 2, and kind 3 may follow 1, 2 or 3. After a kind 0 block nothing more is accepted until
      // the next StartMultiBlock.
      if (kind <= 1) kindOk = m_lastKind == 255;
      else if (kind <= 3) kindOk = m_lastKind != 255 && m_lastKind >= 1 && m_lastKind <= kind;
      if (!kindOk) {
        out.ackStatus = 2;
        out.result = show ? 89 : 138;
        break;
      }
      // The cast makes the number wrap: after AcceptCommand m_lastBlock is 0xFFFF, so the first
      // block expected is 0. Without it the sum would be the int 65536 and match no block.
      if (number != static_cast<WORD>(m_lastBlock + 1)) {
        out.ackStatus = 1;
        out.result = show ? 88 : 137;
        break;
      }
      const BYTE* text = data + 6;
      const std::size_t n = count - 7;
      if (show) {
        // A NUL ends the text; each CR ends a line (what follows the last one is no line).
        const void* nul = std::memchr(text, 0, n);
        const BYTE* end = nul ? static_cast<const BYTE*>(nul) : text + n;
        for (const BYTE* at = text; at < end;) {
          const void* cr = std::memchr(at, 0x0D, static_cast<std::size_t>(end - at));
          if (!cr) break;
          const BYTE* lineEnd = static_cast<const BYTE*>(cr);
          out.lineText.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(lineEnd - at));
          // Each entry is the end of a line within lineText, where the lines stand without
          // separators. "AB", CR, "C", CR gives "ABC" with the ends 2 and 3.
          out.lineEnds.push_back(out.lineText.size());
          at = lineEnd + 1;
        }
        if (out.lineEnds.empty()) {
          out.result = 90;
          break;
        }
        // The lines collected so far number the first line of this block.
        out.firstLine = ctx.lineCount;
      } else {
        // A block that would overrun the trace buffer is refused whole; no part of it is copied.
        if (n > 125 || ctx.traceCount + n > kTraceBufferSize) {
          out.result = 139;
          break;
        }
        out.data.assign(text, text + n);
      }
      // The state moves on only after all refusals are past, so a refused block can come again
      // under the same number and still fit.
      m_lastKind = kind;
      m_lastBlock = number;
      out.ackStatus = 0;
      out.blockAccepted = true;
      out.moreBlocks = kind == 1 || kind == 2;
      out.result = 0;
      break;
    }
    case 0xF001:  // alive check
      out.result = 0;
      break;
    case 0xF0FD:
    case 0xF0FE:
      // Bytes 3 and 4 name the console frame the PBX could not take; the result comes from that
      // frame, not from this row's own codes.
      out.result = ReportResult(d->cmd == 0xFE, data[3], data[4]);
      break;
    default:  // the answers whose status alone decides
      // An edit answer with status 0 gives 0, any other status gives 68.
      out.result = d->refused == 0 ? COMM_ERR_COMMUNICATION : status != 0 ? d->refused : 0;
      break;
  }
}

// Uses no codec state and takes no lock. The result starts as an error and turns to 0 only when a
// line carries the word the step waits for.
CClsFrameCodec::SDecoded CClsFrameCodec::DecodeModem(const BYTE* data, std::size_t count, int step) {
  SDecoded out;
  out.step = step;
  out.result = COMM_ERR_COMMUNICATION;
  const SModemAnswer* want = nullptr;
  for (const auto& m : kModemAnswers) {
    if (m.step == step) want = &m;
  }
  if (!want || count >= kMaxFrame || count < 2 || data[count - 2] != '\r' || data[count - 1] != '\n') return out;
  for (const std::string& line : ModemLines(data, count)) {
    if (want->ignoreNoise && (StartsWith(line, "PROTOCOL") || StartsWith(line, "COMPRESSION") || StartsWith(line, "RING")))
      continue;
    // Lines that do not match are passed over, so an unexpected line ahead of the answer does no
    // harm; the first match decides.
    if (StartsWith(line, want->word) || (want->alsoWord && StartsWith(line, want->alsoWord))) {
      if (StartsWith(line, "CONNECT ")) {
        const std::string rest = line.substr(8);
        // "CONNECT 9600/ARQ" gives "9600". Without a slash find returns npos and the whole rest is
        // kept; a bare "CONNECT" leaves the speed empty.
        out.speed = rest.substr(0, rest.find('/'));
      }
      out.result = 0;
      return out;
    }
  }
  return out;
}

// The device runs this on everything a modem line delivers, PBX frames included. The words count
// only at the start of a line, and a line needs a line feed before and after it.
bool CClsFrameCodec::FindModemFailure(const BYTE* data, std::size_t count) {
  for (const std::string& line : ModemLines(data, count)) {
    if (StartsWith(line, "ERROR") || StartsWith(line, "NO CARRIER")) return true;
  }
  return false;
}

void CClsFrameCodec::ResetWake() {
  std::lock_guard<std::mutex> lk(m_lock);
  m_wakeResult.reset();
}

// 255 stands for "no block yet" and lets kind 0 or 1 open a sequence. The block number stays as it
// was; AcceptCommand resets that, and both are needed before a block 0 is accepted.
void CClsFrameCodec::StartMultiBlock() {
  std::lock_guard<std::mutex> lk(m_lock);
  m_lastKind = 255;
}

void CClsFrameCodec::AcceptCommand(int /*step*/) {
  std::lock_guard<std::mutex> lk(m_lock);
  // One below 0 in 16 bits, so that the next number expected is 0.
  m_lastBlock = 0xFFFF;
}

WORD CClsFrameCodec::LastBlockNumber() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_lastBlock;
}

BYTE CClsFrameCodec::LastBlockKind() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_lastKind;
}

void CClsFrameCodec::PushOutgoing(CommFrame frame) {
  std::lock_guard<std::mutex> lk(m_lock);
  m_outgoing.push_back(std::move(frame));
}

// The frame goes ahead of everything queued and is the next one OutgoingHead returns.
void CClsFrameCodec::PushOutgoingFront(CommFrame frame) {
  std::lock_guard<std::mutex> lk(m_lock);
  m_outgoing.push_front(std::move(frame));
}

// Returns a copy and leaves the frame queued; MsgQueInit with kQueSendHead takes it off.
std::optional<CommFrame> CClsFrameCodec::OutgoingHead() const {
  std::lock_guard<std::mutex> lk(m_lock);
  if (m_outgoing.empty()) return std::nullopt;
  return m_outgoing.front();
}

void CClsFrameCodec::PushReceived(const BYTE* data, std::size_t count) {
  count = std::min(count, kMaxFrame);
  std::lock_guard<std::mutex> lk(m_lock);
  // Fills the buffer kept by TakeReceivedHead, so its memory serves again when it is large enough.
  m_receivedRoom.assign(data, data + count);
  m_received.push_back(std::move(m_receivedRoom));
  // A moved-from vector has no promised content; this puts the spare buffer back into a known
  // empty state.
  m_receivedRoom = CommFrame();
}

std::optional<CommFrame> CClsFrameCodec::ReceivedHead() const {
  std::lock_guard<std::mutex> lk(m_lock);
  if (m_received.empty()) return std::nullopt;
  return m_received.front();
}

bool CClsFrameCodec::TakeReceivedHead(CommFrame& into) {
  std::lock_guard<std::mutex> lk(m_lock);
  if (m_received.empty()) return false;
  // The caller's old buffer lands in the queue entry, and its memory may become the spare for
  // PushReceived. Its content is lost, but on an empty queue `into` stays untouched.
  into.swap(m_received.front());
  // The room of the frame taken before is kept, unless a frame still waiting already holds it.
  if (m_receivedRoom.capacity() < m_received.front().capacity()) m_receivedRoom.swap(m_received.front());
  m_received.pop_front();
  return true;
}

bool CClsFrameCodec::ReceivedEmpty() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_received.empty();
}

std::size_t CClsFrameCodec::OutgoingCount() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_outgoing.size();
}

void CClsFrameCodec::MsgQueInit(int kind) {
  std::lock_guard<std::mutex> lk(m_lock);
  // pop_front on an empty deque is undefined, so both helpers test first; dropping a head that is
  // not there does nothing.
  auto popOut = [&] {
    if (!m_outgoing.empty()) m_outgoing.pop_front();
  };
  auto popIn = [&] {
    if (!m_received.empty()) m_received.pop_front();
  };
  switch (kind) {
    case kQueAll:
      m_outgoing.clear();
      m_received.clear();
      break;
    case kQueHeads:
      popOut();
      popIn();
      break;
    case kQueSendHead:
      popOut();
      break;
    case kQueRecvHead:
      popIn();
      break;
    case kQueSendAll:
      m_outgoing.clear();
      break;
    case kQueRecvAll:
      m_received.clear();
      break;
    default:
      break;
  }
}
