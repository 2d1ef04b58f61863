// The PBX's software download: its state, the checks of its frames, what an installed image sets.
#include "tools/pbxsim/PbxSimDownload.h"

#include <algorithm>

namespace {

// A version field of the image: its bytes up to the first NUL, blanks at the end dropped.
std::string Field(const std::vector<std::uint8_t>& image, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = at; i < at + width && i < image.size() && image[i] != 0; ++i) {
    text += static_cast<char>(image[i]);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::uint8_t CPbxSimDownload::OnStart(std::uint8_t parameter) {
  m_parameter = parameter;
  m_receiving = true;
  m_next = 0;
  m_image.clear();
  return kAccepted;
}

std::uint8_t CPbxSimDownload::OnData(std::uint16_t number, std::uint32_t offset, const std::uint8_t* data,
                                     std::size_t count, bool& repeat) {
  repeat = false;
  if (!m_receiving || count == 0 || count > kBlock) {
    ++m_refusals;
    return kRefused;
  }
  const std::uint16_t expected = static_cast<std::uint16_t>(m_next & 0xFFFF);
  // A block sent again because its answer was lost: the last one taken, at its own place.
  if (m_next > 0 && number == static_cast<std::uint16_t>(expected - 1) &&
      offset == static_cast<std::uint64_t>(m_next - 1) * kBlock && offset + count == m_image.size()) {
    std::copy(data, data + count, m_image.begin() + offset);
    repeat = true;
    return kAccepted;
  }
  // The next block: its number, at the end of a whole image so far (no gap, no overlap).
  const std::uint64_t place = static_cast<std::uint64_t>(m_next) * kBlock;
  if (number != expected || offset != place || m_image.size() != place || place + count > kImageMax) {
    ++m_refusals;
    return kOutOfOrder;
  }
  m_image.insert(m_image.end(), data, data + count);
  ++m_next;
  ++m_blocksTaken;
  return kAccepted;
}

std::uint8_t CPbxSimDownload::OnEnd(std::uint16_t sent, bool forceWrongSum, bool& installed, SUpdate& update) {
  installed = false;
  if (!m_receiving || m_image.empty()) {
    m_receiving = false;
    ++m_refusals;
    return kRefused;
  }
  m_receiving = false;
  std::uint16_t sum = 0;
  for (std::uint8_t b : m_image) sum = static_cast<std::uint16_t>(sum + b);
  if (forceWrongSum || sum != static_cast<std::uint16_t>(~sent & 0xFFFF)) {
    ++m_sumErrors;
    return kRefused;
  }
  ++m_ended;
  // Main software only in the download state; a boot program at any time.
  if (m_inState || m_parameter == 1) {
    installed = true;
    ++m_installed;
    update = VersionsOf(m_image, m_parameter == 1);
  }
  return kAccepted;
}

CPbxSimDownload::SUpdate CPbxSimDownload::VersionsOf(const std::vector<std::uint8_t>& image, bool bootProgram) {
  SUpdate update;
  update.bootProgram = bootProgram;
  if (image.size() >= (bootProgram ? 12u : 24u)) {
    update.versionText = Field(image, 0, 12);
    if (!bootProgram) update.versionDetail = Field(image, 12, 12);
  }
  return update;
}
