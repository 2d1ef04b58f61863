// The field binder: every codec both ways, for controls and grid columns.
#include "console/shell/FieldBinder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "console/core/AppTexts.h"
#include "console/core/CsvString.h"
#include "console/shell/GridCtrlEx.h"
#include "platform/ui/Controls.h"

namespace {

std::string NumberText(DWORD value) { return std::to_string(static_cast<int>(value)); }

DWORD ParseNumberText(const std::string& text) {
  return static_cast<DWORD>(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
}

std::vector<std::string> Names(const CClsNameNumberMap& map) {
  std::vector<std::string> names;
  map.GetNamesByNumber(names);
  return names;
}

// An amount text of any number of places as the whole number of `places` places (more places
// are cut, fewer filled with zeros).
int AmountOf(const std::string& text, int places) {
  int value = 0, given = 0;
  ParseDecimal(text, GetUserDecimalSeparator(), value, given);
  long long v = value;
  for (; given < places; ++given) v *= 10;
  for (; given > places; --given) v /= 10;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// (a control the model lacks is hidden and disabled with it)
bool Shown(CWnd* control) { return control && control->IsWindowEnabled(); }

}  // namespace

CFieldBinder::CFieldBinder(CWnd& owner, std::function<CGridCtrlEx*(int)> gridOf)
    : m_owner(owner), m_gridOf(std::move(gridOf)) {}

CFieldBinder::~CFieldBinder() = default;

void CFieldBinder::SetFields(std::span<const SScreenField> fields) {
  m_fields = fields;
  m_choiceMaps.clear();
  m_filled.clear();
}

void CFieldBinder::BuildChoiceMaps() {
  m_choiceMaps.clear();
  for (const SScreenField& f : m_fields) {
    auto map = std::make_unique<CClsNameNumberMap>();
    for (const SChoice& c : f.choices)
      map->Add(c.argument == kNoArgument ? AppText(c.text) : AppFormat(c.text, c.argument), c.number);
    m_choiceMaps.push_back(std::move(map));
  }
}

const CClsNameNumberMap* CFieldBinder::ChoiceMap(std::size_t field) const {
  return field < m_choiceMaps.size() ? m_choiceMaps[field].get() : nullptr;
}

void CFieldBinder::RelistChoices() {
  std::vector<std::unique_ptr<CClsNameNumberMap>> old = std::move(m_choiceMaps);
  BuildChoiceMaps();
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    const SScreenField& f = m_fields[i];
    if (!IsChoiceCodec(f.codec)) continue;
    const CClsNameNumberMap* before = i < old.size() ? old[i].get() : nullptr;
    const CClsNameNumberMap& now = *m_choiceMaps[i];
    const std::vector<std::string> names = Names(now);
    if (f.column < 0) {
      auto* combo = dynamic_cast<CComboBox*>(m_owner.GetDlgItem(f.control));
      if (!combo) continue;
      int number = 0;
      bool had = false;
      if (before && combo->GetCurSel() >= 0) {
        std::string name;
        combo->GetLBText(combo->GetCurSel(), name);
        had = before->LookupByName(name, number) != FALSE;
      }
      combo->ResetContent();
      for (const std::string& n : names) combo->AddString(n.c_str());
      if (had) {
        std::string name;
        if (now.LookupByNumber(number, name)) {
          const auto it = std::find(names.begin(), names.end(), name);
          combo->SetCurSel(static_cast<int>(it - names.begin()));
        }
      }
      continue;
    }
    CGridCtrlEx* grid = m_gridOf ? m_gridOf(f.control) : nullptr;
    if (!grid) continue;
    for (int r = f.firstRow; r < f.firstRow + f.rows; ++r) {
      auto* cell = dynamic_cast<CGridCellCombo*>(grid->GetCell(r, f.column));
      if (!cell) continue;
      int number = 0;
      const bool had = before && before->LookupByName(cell->GetText(), number);
      cell->SetOptions(names);
      std::string name;
      if (had && now.LookupByNumber(number, name)) cell->SetText(name);
    }
  }
}

bool CFieldBinder::FlagShownOn(const SScreenField& f, DWORD value) {
  if (f.options & kFieldInverted) return value == 0;
  return (f.options & kFieldOnlyOne) ? value == 1 : value != 0;
}

std::string CFieldBinder::ShownText(const SScreenField& f, const CItemBuffer& items, int offset) const {
  const CClsNameNumberMap* choices = ChoiceMap(IndexOf(f));
  auto nameOf = [&](int number) {
    std::string name;
    if (!choices) return name;
    if (!choices->LookupByNumber(number, name) && f.fallback != kNoFallback) choices->LookupByNumber(f.fallback, name);
    return name;
  };
  switch (f.codec) {
    case EFieldCodec::Text:
    case EFieldCodec::Padded:
    case EFieldCodec::DialString:
      return items.GetText(f.item, offset, f.width);
    case EFieldCodec::Digits:
      return items.GetDigits(f.item, offset, f.width);
    case EFieldCodec::Choice:
      return nameOf(static_cast<int>(items.GetNum(f.item, offset)));
    case EFieldCodec::PairChoice:
      return nameOf(PairChoiceNumber(static_cast<int>(items.GetNum(f.item, offset)),
                                     static_cast<int>(items.GetNum(f.item, offset + 4))));
    case EFieldCodec::Decimal:
      return FormatDecimal(static_cast<int>(items.GetNum(f.item, offset)), f.places, GetUserDecimalSeparator());
    case EFieldCodec::NumOrNone: {
      const int value = static_cast<int>(items.GetNum(f.item, offset));
      return value == -1 ? std::string() : std::to_string(value);
    }
    default:
      return NumberText(items.GetNum(f.item, offset));
  }
}

// A name that is no choice (an empty cell) keeps the stored value; so does the fallback shown for
// a stored value that no entry offers, until the user picks an entry (unless the field writes
// what it shows).
bool CFieldBinder::ChoiceToStore(const SScreenField& f, const std::string& name, int stored, int& number) const {
  const CClsNameNumberMap* choices = ChoiceMap(IndexOf(f));
  if (!choices || !choices->LookupByName(name, number)) return false;
  std::string storedName;
  const bool offered = choices->LookupByNumber(stored, storedName) != FALSE;
  if (!offered && number == f.fallback && !(f.options & kFieldWriteShown)) return false;
  if ((f.options & kFieldKeepStored) && number == stored) return false;
  return true;
}

void CFieldBinder::StoreText(const SScreenField& f, CItemBuffer& items, int offset, const std::string& text,
                             std::string* shown) {
  switch (f.codec) {
    case EFieldCodec::Text:
      items.SetText(f.item, offset, f.width, text);
      break;
    case EFieldCodec::Padded: {
      // Compared in the padded form: a code stored short (by another tool, or before the padding)
      // that the cell still shows is no change, and keeps its bytes until it is edited.
      std::string padded = text.substr(0, static_cast<std::size_t>(f.width));
      PadWithChar(padded, static_cast<std::size_t>(f.width), f.fill);
      std::string stored = items.GetText(f.item, offset, f.width);
      PadWithChar(stored, static_cast<std::size_t>(f.width), f.fill);
      if (padded != stored) items.SetText(f.item, offset, f.width, padded);
      break;
    }
    case EFieldCodec::DialString: {
      // A string that cleans is stored (and shown) clean; one that cannot keeps what was typed
      // for the dial rule to refuse.
      std::string clean = text;
      const int flags = NormalizeDialString(clean, static_cast<std::size_t>(f.width));
      const bool strictFails = (f.options & kFieldDialStrict) && (flags & kDialCharsRemoved);
      const bool fails = strictFails || (flags & (kDialBadFirst | kDialBracketOpen)) != 0;
      items.SetText(f.item, offset, f.width, fails ? text : clean);
      if (!fails && shown && clean != text) *shown = clean;
      break;
    }
    case EFieldCodec::Digits:
      items.SetDigits(f.item, offset, f.width, text);
      break;
    case EFieldCodec::Choice: {
      int number = 0;
      if (ChoiceToStore(f, text, static_cast<int>(items.GetNum(f.item, offset)), number))
        items.SetNum(f.item, offset, static_cast<DWORD>(number));
      break;
    }
    case EFieldCodec::PairChoice: {
      int number = 0;
      const int stored = PairChoiceNumber(static_cast<int>(items.GetNum(f.item, offset)),
                                          static_cast<int>(items.GetNum(f.item, offset + 4)));
      if (ChoiceToStore(f, text, stored, number)) {
        int kind = 0, value = 0;
        PairChoiceParts(number, kind, value);
        items.SetNum(f.item, offset, static_cast<DWORD>(kind));
        items.SetNum(f.item, offset + 4, static_cast<DWORD>(value));
      }
      break;
    }
    case EFieldCodec::Decimal:
      items.SetNum(f.item, offset, static_cast<DWORD>(AmountOf(text, f.places)));
      break;
    case EFieldCodec::NumOrNone:
      items.SetNum(f.item, offset, text.empty() ? static_cast<DWORD>(-1) : ParseNumberText(text));
      break;
    default:
      items.SetNum(f.item, offset, ParseNumberText(text));
      break;
  }
}

void CFieldBinder::FillField(const SScreenField& f, const CItemBuffer& items) {
  if (f.column < 0) {
    CWnd* control = m_owner.GetDlgItem(f.control);
    if (!control) return;
    const int offset = OffsetOf(f, 0);
    if (f.codec == EFieldCodec::Flag) {
      if (auto* button = dynamic_cast<CButton*>(control)) button->SetCheck(FlagShownOn(f, items.GetNum(f.item, offset)) ? 1 : 0);
    } else if (f.codec == EFieldCodec::Radio) {
      const DWORD value = items.GetNum(f.item, offset);
      for (int i = 0; i < f.width; ++i) {
        if (auto* button = dynamic_cast<CButton*>(m_owner.GetDlgItem(f.control + i))) button->SetCheck(value == static_cast<DWORD>(i) ? 1 : 0);
      }
    } else if (IsChoiceCodec(f.codec)) {
      if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        const CClsNameNumberMap* choices = ChoiceMap(IndexOf(f));
        const std::vector<std::string> names = choices ? Names(*choices) : std::vector<std::string>();
        // (an empty list takes the entries: a dialog's lists start empty)
        if (combo->GetCount() == 0)
          for (const std::string& n : names) combo->AddString(n.c_str());
        const auto it = std::find(names.begin(), names.end(), ShownText(f, items, offset));
        combo->SetCurSel(it == names.end() ? -1 : static_cast<int>(it - names.begin()));
      }
    } else {
      const std::string stored = ShownText(f, items, offset);
      control->SetWindowText(stored);
      if (m_filled.size() < m_fields.size()) m_filled.resize(m_fields.size());
      m_filled[IndexOf(f)] = {stored, control->GetWindowTextString()};
    }
    return;
  }
  CGridCtrlEx* grid = m_gridOf ? m_gridOf(f.control) : nullptr;
  if (!grid) return;
  for (int i = 0; i < f.rows; ++i) {
    const int row = f.firstRow + i;
    const int offset = OffsetOf(f, i);
    if (f.codec == EFieldCodec::Flag) {
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, f.column)))
        check->SetCheck(FlagShownOn(f, items.GetNum(f.item, offset)) ? 1 : 0);
    } else {
      grid->SetCellValue(row, f.column, ShownText(f, items, offset));
    }
  }
}

void CFieldBinder::CollectField(const SScreenField& f, CItemBuffer& items) {
  if (f.options & kFieldReadOnly) return;
  auto storeFlag = [&](int offset, bool checked) {
    // A box the user left as it was shown keeps the stored word.
    if ((f.options & kFieldKeepStored) && FlagShownOn(f, items.GetNum(f.item, offset)) == checked) return;
    items.SetNum(f.item, offset, checked != ((f.options & kFieldInverted) != 0) ? 1 : 0);
  };
  if (f.column < 0) {
    CWnd* control = m_owner.GetDlgItem(f.control);
    if (!control || (m_shownOnly && !Shown(control))) return;
    const int offset = OffsetOf(f, 0);
    if (f.codec == EFieldCodec::Flag) {
      if (auto* button = dynamic_cast<CButton*>(control)) storeFlag(offset, button->GetCheck() != 0);
    } else if (f.codec == EFieldCodec::Radio) {
      // No button set keeps the stored value.
      for (int i = 0; i < f.width; ++i) {
        auto* button = dynamic_cast<CButton*>(m_owner.GetDlgItem(f.control + i));
        if (button && button->GetCheck()) {
          items.SetNum(f.item, offset, static_cast<DWORD>(i));
          break;
        }
      }
    } else if (IsChoiceCodec(f.codec)) {
      auto* combo = dynamic_cast<CComboBox*>(control);
      if (combo && combo->GetCurSel() >= 0) {
        std::string name;
        combo->GetLBText(combo->GetCurSel(), name);
        StoreText(f, items, offset, name, nullptr);
      }
    } else {
      // An edit the user left as it was filled is no change, whatever its mask made of the text.
      const std::string text = control->GetWindowTextString();
      if (IndexOf(f) < m_filled.size()) {
        const SFilled& filled = m_filled[IndexOf(f)];
        if (text == filled.shown && filled.shown != filled.stored && ShownText(f, items, offset) == filled.stored) return;
      }
      std::string shown;
      StoreText(f, items, offset, text, &shown);
      if (!shown.empty()) control->SetWindowText(shown);
    }
    return;
  }
  CGridCtrlEx* grid = m_gridOf ? m_gridOf(f.control) : nullptr;
  if (!grid) return;
  for (int i = 0; i < f.rows; ++i) {
    const int row = f.firstRow + i;
    const int offset = OffsetOf(f, i);
    if (f.codec == EFieldCodec::Flag) {
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, f.column))) storeFlag(offset, check->IsChecked() != FALSE);
    } else {
      std::string shown;
      StoreText(f, items, offset, grid->GetCellValue(row, f.column), &shown);
      if (!shown.empty()) grid->SetCellValue(row, f.column, shown);
    }
  }
}

void CFieldBinder::Fill(const CItemBuffer& items) {
  for (const SScreenField& f : m_fields) FillField(f, items);
}

void CFieldBinder::Collect(CItemBuffer& items) {
  for (const SScreenField& f : m_fields) CollectField(f, items);
}

void CFieldBinder::Refill(const CItemBuffer& items, EFieldCodec codec) {
  for (const SScreenField& f : m_fields) {
    if (f.codec == codec) FillField(f, items);
  }
}
