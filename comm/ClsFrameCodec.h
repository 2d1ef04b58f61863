// Frame codec of the PBX link: builds the console's request frames, checks and decodes the PBX's
// answers into (step, result code), keeps the multi-block state and the frame lists.
#pragma once

#include "comm/CommDefs.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SConnectInfo;

using CommFrame = std::vector<BYTE>;

class CClsFrameCodec {
 public:
  // ---- Frame building (every frame but the wake sequence: LEN, class, command, params, check).
  static CommFrame BuildFrame(BYTE cls, BYTE cmd, const BYTE* params, std::size_t count);
  static BYTE CheckByte(const BYTE* data, std::size_t count);  // complement of the 8-bit sum
  static CommFrame BuildWake();
  static CommFrame BuildPassword(const char* password, std::size_t fieldSize);
  static CommFrame BuildVersion();
  static CommFrame BuildBootVersion();
  static CommFrame BuildDisconnect();
  static CommFrame BuildDownloadStart(BYTE param);
  // The image cut into blocks of 120 bytes: block i carries number i (16 bits, wrapping) and
  // offset 120 * i.
  static std::vector<CommFrame> BuildDownloadData(const BYTE* image, DWORD length);
  static CommFrame BuildDownloadEnd(WORD sum);
  static CommFrame BuildEdit(BYTE param, const std::string& text);
  static CommFrame BuildShow(BYTE param, const std::string& text);
  static CommFrame BuildShowAck(BYTE status, WORD block);
  static CommFrame BuildModel(BYTE model);
  static CommFrame BuildReset(BYTE kind);
  static CommFrame BuildMemoryRead(DWORD address, BYTE length);
  static CommFrame BuildMemoryWrite(DWORD address, const BYTE* data, BYTE count);
  static CommFrame BuildTrace();
  static CommFrame BuildTraceAck(BYTE status, WORD block);
  static CommFrame BuildAliveAnswer();
  static CommFrame BuildLengthErr(BYTE cls, BYTE cmd);
  static CommFrame BuildCheckErr(BYTE cls, BYTE cmd);
  // Modem command of steps 1 to 7 (text with its CR; escape "+++" has none). The telephone
  // number keeps only dial characters, so nothing in it can end or extend the dial command.
  static std::string BuildModemCommand(int step, const SConnectInfo& info);
  static std::string DialCharacters(const char* number, std::size_t fieldSize);

  // The answer that a step awaits (class and command named by the check-error report after
  // a time-out); false for steps that await no PBX frame.
  static bool AwaitedAnswer(int step, BYTE& cls, BYTE& cmd);

  // ---- Decoding.
  // The step that a received frame answers (dispatch by class and command); timerState decides
  // whether an alive check is step 26 or the unhandled 29. Unknown frames give currentStep.
  static int Classify(const BYTE* data, std::size_t count, int currentStep, int timerState);

  struct SContext {
    int currentStep = 0;
    DWORD memoryAddress = 0;  // memory read request
    int memoryLength = 0;
    WORD sentBlock = 0;          // download data block in flight
    std::size_t traceCount = 0;  // bytes already in the trace buffer
    std::size_t lineCount = 0;   // show answer lines already collected
  };

  struct SDecoded {
    int step = 0;
    int result = 0;
    BYTE status = 0;
    bool reportError = false;  // errClass/errCmd name a frame for the console's error report
    BYTE errClass = 0;
    BYTE errCmd = 0;
    INT pbxType = -1;       // wake answer byte 4 (-1 when not decoded)
    INT versionCode = -1;   // version answer byte 4
    std::string text;       // version text, or boot-program text
    std::string detail;     // version detail
    std::string lineText;                // show block lines, one after the other, without their CR
    std::vector<std::size_t> lineEnds;   // where each line ends in lineText (one entry a line)
    std::vector<BYTE> data;          // memory read / trace block data
    BYTE ackStatus = 0;              // acknowledge status of a show or trace block
    bool blockAccepted = false;
    bool moreBlocks = false;         // accepted block of kind 1 or 2
    std::size_t firstLine = 0;       // index of the block's first line
    std::string speed;               // modem CONNECT speed

    // Back to a fresh answer of `step`; the texts and lists keep their room for the next one.
    void Clear(int forStep);
  };

  // Decodes one PBX frame as the answer of `step` (the Classify result) and updates the block
  // state when a block is accepted. Never reads past `count`.
  SDecoded Decode(const BYTE* data, std::size_t count, int step, const SContext& ctx);
  // The same into `out` (cleared first), whose texts and lists are used again: the handler
  // decodes every block into one answer.
  void Decode(const BYTE* data, std::size_t count, int step, const SContext& ctx, SDecoded& out);
  // Reads a modem answer of steps 1 to 7: result 0 when a line begins with the expected word.
  static SDecoded DecodeModem(const BYTE* data, std::size_t count, int step);
  // True when a line of the text begins "ERROR" or "NO CARRIER" (the line failed).
  static bool FindModemFailure(const BYTE* data, std::size_t count);
  // Result of the PBX's length-error (F0 FD) or check-error (F0 FE) report naming cls/cmd.
  static int ReportResult(bool checkError, BYTE cls, BYTE cmd);

  // ---- Block and wake state.
  void ResetWake();              // a wake is sent: no kept wake result
  void StartMultiBlock();        // a show or trace command is sent: last kind none
  void AcceptCommand(int step);  // show/trace command answer accepted
  WORD LastBlockNumber() const;
  BYTE LastBlockKind() const;

  // ---- Frame lists (outgoing, received with their lengths), guarded by one lock: the device
  // threads fill the received list, the receive thread empties it.
  void PushOutgoing(CommFrame frame);
  void PushOutgoingFront(CommFrame frame);
  std::optional<CommFrame> OutgoingHead() const;
  void PushReceived(const BYTE* data, std::size_t count);
  std::optional<CommFrame> ReceivedHead() const;
  // The head, taken off the list into `into` (false, and `into` untouched, when there is none);
  // the room `into` had goes back to the list for the next frame received.
  bool TakeReceivedHead(CommFrame& into);
  bool ReceivedEmpty() const;
  std::size_t OutgoingCount() const;
  void MsgQueInit(int kind);

 private:
  mutable std::mutex m_lock;
  std::deque<CommFrame> m_outgoing;
  std::deque<CommFrame> m_received;  // each node keeps its own length
  CommFrame m_receivedRoom;          // the room of a frame taken, for the next one received

  // Multi-block and wake state, under the same lock (acknowledges are built on the send thread).
  BYTE m_lastKind = 255;
  WORD m_lastBlock = 0xFFFF;
  std::optional<int> m_wakeResult;
};
