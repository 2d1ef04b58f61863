// The PBX's software download. A reset of kind 16 restarts the PBX into its download state: its
// wake answer then has status 0x10 and it takes new software. There the start, data and end
// frames are checked for their order (a start first, then the blocks in turn, each at its place
// in the image) and the image for its sum (the 16-bit sum of its bytes, whose complement the end
// frame carries); an end with the right sum installs the image, and the PBX restarts with it.
//
// A boot program (start parameter 1) is installed in any state, and the PBX goes on without a
// restart. Outside the download state the PBX takes main software as a plain transfer (checked
// the same way, kept for GetDownloadImage) and installs nothing.
//
// An image for the simulator names its versions in its first bytes: the main software's bytes 0
// to 11 are the version text of the version answer and bytes 12 to 23 its detail (both padded
// with blanks or NULs); a boot program's bytes 0 to 11 are the boot program's version text. An
// image too short for them changes no version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPbxSimDownload {
 public:
  // Status bytes of the answers (byte 3).
  static constexpr std::uint8_t kAccepted = 0;
  static constexpr std::uint8_t kOutOfOrder = 1;  // data: not the block awaited (sent again)
  static constexpr std::uint8_t kRefused = 2;     // no download under way, or the sum is wrong

  // What an installed image sets.
  struct SUpdate {
    bool bootProgram = false;
    std::string versionText;    // main software: the version answer's text; boot: its version
    std::string versionDetail;  // main software only
  };

  // The PBX restarts into its download state (a reset of kind 16), or leaves it (another
  // reset, an installed image).
  void EnterState() { m_inState = true; m_receiving = false; }
  void LeaveState() { m_inState = false; m_receiving = false; }
  bool InState() const { return m_inState; }
  // A new call or a lost line: a download under way is gone (the state stays).
  void DropTransfer() { m_receiving = false; }
  bool Receiving() const { return m_receiving; }

  std::uint8_t OnStart(std::uint8_t parameter);
  // `repeat`: the block taken last, sent again (its answer was lost); taken without moving on.
  std::uint8_t OnData(std::uint16_t number, std::uint32_t offset, const std::uint8_t* data, std::size_t count,
                      bool& repeat);
  // `sent` is the end frame's field (the complement of the console's sum); `forceWrongSum` takes
  // the sum as wrong all the same (a block garbled on the way). `installed` is set when the image
  // is right and taken (see above): `update` then says what it sets.
  std::uint8_t OnEnd(std::uint16_t sent, bool forceWrongSum, bool& installed, SUpdate& update);

  const std::vector<std::uint8_t>& Image() const { return m_image; }
  int BlocksTaken() const { return m_blocksTaken; }
  int Refusals() const { return m_refusals; }
  int SumErrors() const { return m_sumErrors; }
  int Ended() const { return m_ended; }
  int Installed() const { return m_installed; }
  void ResetCounts() { m_blocksTaken = m_refusals = m_sumErrors = m_ended = m_installed = 0; }

  // The image's versions as the simulator reads them (see above).
  static SUpdate VersionsOf(const std::vector<std::uint8_t>& image, bool bootProgram);

 private:
  static constexpr std::size_t kBlock = 120;
  static constexpr std::size_t kImageMax = 16u << 20;

  bool m_inState = false;
  bool m_receiving = false;
  std::uint8_t m_parameter = 0;
  std::uint32_t m_next = 0;  // blocks taken in this transfer
  std::vector<std::uint8_t> m_image;
  int m_blocksTaken = 0;
  int m_refusals = 0;
  int m_sumErrors = 0;
  int m_ended = 0;
  int m_installed = 0;
};
