// Message codes of the system data manager and the system data file. A file error is
// 0x01000000 + (file result << 16) + its place; a logic error 0x012F0000 + its place.
#pragma once

constexpr long long FileErrorCode(int fileResult, int place) {
  return 0x01000000ll + (static_cast<long long>(fileResult) << 16) + place;
}
constexpr long long LogicErrorCode(int place) { return 0x012F0000ll + place; }

// Reading and writing items.
constexpr long long kCodeReadNotHeld = LogicErrorCode(0x1A20);
constexpr long long kCodeReadNoList = LogicErrorCode(0x1A21);
constexpr long long kCodeReadUnknownId = LogicErrorCode(0x1A22);
constexpr long long kCodeReadDialogNoCode = LogicErrorCode(0x1A23);
constexpr long long kCodeReadBadMode = LogicErrorCode(0x1A24);
constexpr long long kCodeWriteStoreFailed = LogicErrorCode(0x1A30);
constexpr long long kCodeWriteNoList = LogicErrorCode(0x1A31);
constexpr long long kCodeWriteUnknownId = LogicErrorCode(0x1A32);
constexpr long long kCodeWriteDialogNoCode = LogicErrorCode(0x1A33);
constexpr long long kCodeWriteBadMode = LogicErrorCode(0x1A34);

// Places of the fields of a file being read; a file error adds the file result.
struct SFileReadPlaces {
  int open;      // user file (the default file has its own, below)
  int header1;
  int header2;
  int count;
  int noItems;   // logic error: a count of 0
  int id;
  int size;
  int bytes;
};

constexpr SFileReadPlaces kLoadPlaces = {0x1A0E, 0x1A01, 0x1A02, 0x1A04, 0x1A05, 0x1A06, 0x1A07, 0x1A08};
constexpr int kPlaceLoadDefaultOpen = 0x1A0F;
constexpr long long kCodeLoadVersion = LogicErrorCode(0x1A03);
constexpr long long kCodeLoadKind = LogicErrorCode(0x1A0B);
constexpr long long kCodeLoadModel = LogicErrorCode(0x1A0C);
constexpr long long kCodeLoadDefaultModel = LogicErrorCode(0x1A0F);

constexpr SFileReadPlaces kSendPlaces = {0x1A51, 0x1A52, 0x1A53, 0x1A55, 0x1A56, 0x1A57, 0x1A58, 0x1A59};
constexpr long long kCodeSendVersion = LogicErrorCode(0x1A54);
constexpr long long kCodeSendCancelled = LogicErrorCode(0x1A5A);
constexpr long long kCodeSendBadMode = LogicErrorCode(0x1A5B);
constexpr long long kCodeSendModel = LogicErrorCode(0x1A5C);
constexpr long long kCodeSendKindConsole = LogicErrorCode(0x1A5D);
constexpr long long kCodeSendKindPbx = LogicErrorCode(0x1A5E);

// Places of the fields of a file being written.
struct SFileWritePlaces {
  int space;       // 0x01060000 + place: the drive is full
  int create;
  int header1;
  int header2;
  int count;
  int noItems;     // logic error
  int id;
  int size;
  int bytes;
  int unreadable;  // logic error: an item the store cannot give
};

constexpr SFileWritePlaces kSavePlaces = {0x1A10, 0x1A1E, 0x1A11, 0x1A12, 0x1A14,
                                          0x1A15, 0x1A16, 0x1A17, 0x1A18, 0x1A19};
constexpr SFileWritePlaces kReadPbxPlaces = {0x1A40, 0x1A41, 0x1A42, 0x1A43, 0x1A44,
                                             0x1A45, 0x1A46, 0x1A47, 0x1A48, 0x1A49};
constexpr long long kCodeReadPbxDialogNoCode = LogicErrorCode(0x1A4A);
constexpr long long kCodeReadPbxBadMode = LogicErrorCode(0x1A4B);

// How a transfer that neither completed nor was cancelled ends. A lost line (getting: 87, 92 or
// 175; setting: 73 or 175) is left to the caller, code and place kept for TakeLastError; a
// dialog that gave no code (-1) shows noCodeText with noCode; any other code is kept and shown
// as text with code * 0x10000 + place.
struct STransferFailure {
  bool getting;
  int place;
  int noCodeText;
  long long noCode;
  int text;
};
