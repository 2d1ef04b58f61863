// The program command lines: the show request of every item, the reader that stores a reply
// line into its item's block, and the writer of an item's edit lines. One engine over the
// program descriptions of ProgramLineTable.h; the transfer dialogs call it:
//   CDlgDataGetting::GetRequestText, ItemIdOfHeader  -> GetRequestText, ItemIdOfHeader
//   CDlgDataGetting::ParseReply000 ... ParseReplyPP  -> ParseReplyGroup(GROUP_000 ... GROUP_PP)
//   CDlgDataSetting::FormatEdit000 ... FormatEditPP  -> FormatEditGroup(GROUP_000 ... GROUP_PP)
//   the dialog's handling of one reply line          -> TakeReplyLine
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

class CClsDataBlockStore;

class CClsProgramLines {
 public:
  // The id that ItemIdOfHeader gives for a header that names no known program.
  static constexpr DWORD kNoItem = 0xFFFFFFFFu;

  // Reader and writer groups: one per hundred of program numbers and one per family.
  enum EGroup : int {
    GROUP_000 = 0, GROUP_100, GROUP_200, GROUP_300, GROUP_400, GROUP_500, GROUP_600, GROUP_700,
    GROUP_800, GROUP_900,
    GROUP_BUTTONS,  // 0x10010000 to 0x1002FFFF: the "P" and "D" button lines
    GROUP_SN,       // 0x10030000 to 0x1003FFFF
    GROUP_PP,       // 0x10040000 to 0x10040008
    GROUP_NONE = -1
  };
  static int GroupOf(DWORD id);

  // The show request of an item ("103S", "001S*", "003D1\r003D2", "P*BC*", ...); empty for an
  // id that has none (the send-only commands and unknown ids).
  static std::string GetRequestText(DWORD id);

  // The item named by a reply header and its entry indexes (-1 where the header has none);
  // kNoItem when the header names no known program.
  static DWORD ItemIdOfHeader(std::string_view header, int& index1, int& index2);

  // The fields of a data part, cut at "," (quoted fields may hold "," and a doubled quote); the
  // list ends at the first empty field.
  static std::vector<std::string> SplitDataPart(std::string_view data);

  // Reads one reply line's fields into the item's block (block.size() must be the item size).
  // 1 taken; 0 refused, and then the block is exactly as it was. `model` is the model/country
  // index for the texts that pass the character conversion.
  static int ParseReply(DWORD id, const std::vector<std::string>& fields, int index1, int index2,
                        std::span<BYTE> block, int model);
  // The same, restricted to one group: 0 for an id outside it.
  static int ParseReplyGroup(int group, DWORD id, const std::vector<std::string>& fields,
                             int index1, int index2, std::span<BYTE> block, int model);

  // Appends the item's edit lines (without carriage returns) to `lines`. Returns 1, or 0 (and
  // appends nothing) for an id without a writer, an id without a size in `store`'s table, a
  // block that cannot be read, or a value the PBX cannot take (a kind out of range).
  //   One screen: `newBlock` is the caller's new block (store's size of the id); the stored copy
  //   comes from `store`, and only the entries that differ from it are written (every entry
  //   when the store has no copy).
  //   All the system data: `newBlock` is null; the item comes from `store` and every entry is
  //   written.
  static int FormatEdit(DWORD id, std::vector<std::string>& lines, const BYTE* newBlock,
                        const CClsDataBlockStore& store, int model);
  // The same, restricted to one group: 0 for an id outside it.
  static int FormatEditGroup(int group, DWORD id, std::vector<std::string>& lines,
                             const BYTE* newBlock, const CClsDataBlockStore& store, int model);

  // Results of TakeReplyLine.
  enum EReply : int { REPLY_REFUSED = 0, REPLY_TAKEN = 1, REPLY_IGNORED = 2 };
  // The whole handling of one reply line against a store: header, size, request check, fields,
  // parse, and the block written back when taken. All data: the lines of 000, 599, 808, 995
  // and 999 are accepted and ignored. One screen (`requested` not null): a line of an item not
  // in the list is refused.
  static int TakeReplyLine(std::string_view line, CClsDataBlockStore& store, bool allData,
                           const std::vector<DWORD>* requested, int model);

  // A text as an edit line may carry it: "," "/" '"' CR and LF removed, so that it can end neither
  // its field nor its line, nor open a quoted field.
  static std::string CleanLineText(std::string_view text);
};
