// The PBX's side of the maintenance frames: reassembly, frame checks, the logon state machine and
// the answers of every request, with the fault plan applied to what comes in and goes out.
#pragma once

#include "tools/pbxsim/PbxSim.h"
#include "tools/pbxsim/PbxSimDownload.h"
#include "tools/pbxsim/PbxSimFaults.h"
#include "tools/pbxsim/PbxSimLines.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

using PbxSimBytes = std::vector<std::uint8_t>;
using PbxSimFrame = std::span<const std::uint8_t>;  // a frame in hand, wherever its bytes are

// What one call of the core gives the transport.
struct SPbxSimOutput {
  std::vector<PbxSimBytes> frames;  // to the line, in order
  bool dropCarrier = false;         // modem: the carrier drops after the frames
  bool linkDown = false;            // a restart began after the frames: the link drops
  bool linkUp = false;              // the restart ended: the PBX waits for a wake
};

class CPbxSimCore {
 public:
  explicit CPbxSimCore(CPbxSimFaults& faults);

  void Configure(const SPbxSimConfig& config);  // all but the lines and the faults
  const SPbxSimConfig& Config() const { return m_config; }
  // The PBX data, and the lines that a reset to default brings back.
  CPbxSimLines& Lines() { return m_lines; }
  const CPbxSimLines& Lines() const { return m_lines; }
  void SetDefaultLines(const std::vector<std::string>& lines) { m_defaultLines = lines; }

  // Bytes of a byte-stream line (RS-232C, modem data mode); times in µs of a monotonic clock.
  void OnBytes(const std::uint8_t* data, std::size_t length, std::int64_t nowUs, SPbxSimOutput& out);
  // One whole message of the USB unit: one frame or the wake sequence.
  void OnMessage(const std::uint8_t* data, std::size_t length, std::int64_t nowUs, SPbxSimOutput& out);
  // Time-driven work: a frame begun and never completed, the periodic alive check.
  void OnTick(std::int64_t nowUs, SPbxSimOutput& out);
  void SendAliveCheck(SPbxSimOutput& out);
  bool AtFrameBoundary() const { return m_buffer.empty(); }
  // A new call or a lost line: the PBX waits for a wake again; partial input and block answers go.
  // A restart under way goes on.
  void ResetLink();
  // The PBX restarts: logged off, silent for the configured restart time, then waiting for a wake.
  // What changes with the restart (data, model, versions) is changed by the caller before.
  void BeginRestart(std::int64_t nowUs, SPbxSimOutput& out);
  bool Restarting() const { return m_state == EState::Restarting; }

  PbxSimBytes ReadMemory(std::uint32_t address, std::size_t length) const;
  void WriteMemory(std::uint32_t address, const std::uint8_t* data, std::size_t length);
  const PbxSimBytes& TraceData() const { return m_traceData; }
  void SetTraceData(const PbxSimBytes& bytes) { m_traceData = bytes; }
  const PbxSimBytes& DownloadImage() const { return m_download.Image(); }
  bool InDownloadState() const { return m_download.InState(); }

  const SPbxSimCounters& Counters() const { return m_counters; }
  int ReceivedCount(std::uint8_t frameClass, std::uint8_t command) const;
  std::vector<PbxSimBytes> ReceivedFrames() const;  // the last ones, oldest first
  void ResetCounters();

 private:
  enum class EState { Asleep, Woken, LoggedOn, Restarting };
  struct SBlocks {  // a show or trace answer in blocks
    bool active = false;
    std::uint8_t command = 0;  // 0x13 show (class 2), 0x07 trace (class 5)
    std::uint8_t frameClass = 0;
    PbxSimBytes data;               // the bytes of every block, one after the other
    std::vector<std::size_t> ends;  // where each block ends in `data`
    std::size_t sent = 0;           // index of the block last sent
    std::size_t Count() const { return ends.size(); }
  };

  void TakeFrame(PbxSimFrame frame, std::int64_t nowUs, SPbxSimOutput& out);
  void Record(PbxSimFrame frame);
  void Handle(PbxSimFrame frame, SPbxSimOutput& out);
  bool RefuseRequest(PbxSimFrame frame, std::uint8_t status, SPbxSimOutput& out);
  void Emit(PbxSimBytes frame, SPbxSimOutput& out);
  // A frame of the parameters `head` then `tail`, built in place.
  void EmitFrame(std::uint8_t frameClass, std::uint8_t command, PbxSimFrame head, PbxSimFrame tail,
                 SPbxSimOutput& out);
  void EmitFrame(std::uint8_t frameClass, std::uint8_t command, const PbxSimBytes& params, SPbxSimOutput& out) {
    EmitFrame(frameClass, command, params, PbxSimFrame(), out);
  }
  void EmitFrame(std::uint8_t frameClass, std::uint8_t command, std::initializer_list<std::uint8_t> params,
                 SPbxSimOutput& out) {
    EmitFrame(frameClass, command, PbxSimFrame(params.begin(), params.size()), PbxSimFrame(), out);
  }
  void Report(std::uint8_t reportCommand, std::uint8_t frameClass, std::uint8_t command, SPbxSimOutput& out);
  void SendBlock(SBlocks& blocks, std::size_t index, SPbxSimOutput& out);
  void OnAcknowledge(SBlocks& blocks, PbxSimFrame frame, SPbxSimOutput& out);
  // The blocks are in `blocks.data` and `blocks.ends`.
  void StartBlocks(SBlocks& blocks, std::uint8_t frameClass, std::uint8_t command, SPbxSimOutput& out);

  void OnWake(SPbxSimOutput& out);
  void OnPassword(PbxSimFrame frame, SPbxSimOutput& out);
  void OnEdit(PbxSimFrame frame, SPbxSimOutput& out);
  void OnShow(PbxSimFrame frame, SPbxSimOutput& out);
  void OnDownloadData(PbxSimFrame frame, SPbxSimOutput& out);
  void OnDownloadEnd(PbxSimFrame frame, SPbxSimOutput& out);
  void OnMemoryRead(PbxSimFrame frame, SPbxSimOutput& out);
  void OnMemoryWrite(PbxSimFrame frame, SPbxSimOutput& out);
  void OnTrace(SPbxSimOutput& out);
  void OnReset(PbxSimFrame frame, SPbxSimOutput& out);
  void OnModel(PbxSimFrame frame, SPbxSimOutput& out);
  void OnResend(PbxSimFrame frame, SPbxSimOutput& out);
  void EndRestartWhenDue(std::int64_t nowUs, SPbxSimOutput& out);
  // A link lost for a while (the LinkLost fault): nothing comes in or goes out until then.
  bool Silent(std::int64_t nowUs) const { return nowUs < m_silentUntilUs; }
  void Install(const CPbxSimDownload::SUpdate& update, SPbxSimOutput& out);
  // The command programs of an edit (599, 808, 995, 999): whether each line is one the PBX takes,
  // and what it does; Apply returns true when the PBX restarts after its answer.
  static bool CommandLineValid(const std::string& line);
  bool ApplyCommandLines(const std::vector<std::string>& lines);
  void RestoreDefaults();
  bool MemoryAllows(std::uint32_t address, std::size_t length, bool write) const;

  CPbxSimFaults& m_faults;
  SPbxSimConfig m_config;
  CPbxSimLines m_lines;
  std::vector<std::string> m_defaultLines;
  EState m_state = EState::Asleep;
  std::int64_t m_nowUs = 0;           // the time of the frame in hand
  std::int64_t m_restartUntilUs = 0;
  std::string m_password;             // the logon password in force (program 002)
  bool m_configured = false;
  PbxSimBytes m_buffer;           // reassembly of a byte-stream line
  PbxSimBytes m_frame;            // the frame taken out of it
  std::vector<std::size_t> m_answer;  // the lines of a show answer
  std::int64_t m_lastByteUs = 0;
  std::int64_t m_lastActivityUs = 0;
  bool m_activityKnown = false;
  int m_refuseEdit = -1;          // status that a RefuseEdit fault gives the frame in hand; -1 none
  int m_refuseRequest = -1;       // the same of a RefuseRequest fault
  bool m_wrongSum = false;        // a WrongSum fault hit the frame in hand
  SBlocks m_show;
  SBlocks m_trace;
  CPbxSimDownload m_download;
  std::int64_t m_silentUntilUs = 0;
  std::map<std::uint32_t, std::uint8_t> m_memory;
  PbxSimBytes m_traceData;
  std::map<std::uint16_t, PbxSimBytes> m_lastSent;  // by class << 8 | command, before faults
  SPbxSimCounters m_counters;
  std::map<std::uint16_t, int> m_receivedCounts;
  std::vector<PbxSimBytes> m_received;  // a ring once full: each new frame takes the room of the oldest
  std::size_t m_receivedOldest = 0;
};
