// The one engine that moves declared fields (ScreenSpec.h) between an item buffer and the
// controls and grid cells of a window, both ways: a settings screen binds its items with it, a
// record dialog (DlgRecordBase.h) the one record it edits. It owns the choice maps of the fields
// and keeps them in the language in force.
//
//   CFieldBinder binder(view, [&](int id) { return view.GetGrid(id); });
//   binder.SetFields(spec.fields);
//   binder.BuildChoiceMaps();
//   binder.Fill(items);      // controls and cells from the buffer
//   binder.Collect(items);   // and back
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/core/ClsNameNumberMap.h"
#include "console/shell/ItemBuffer.h"
#include "console/shell/ScreenSpec.h"

class CWnd;
class CGridCtrlEx;

class CFieldBinder {
 public:
  CFieldBinder(CWnd& owner, std::function<CGridCtrlEx*(int control)> gridOf);
  ~CFieldBinder();

  void SetFields(std::span<const SScreenField> fields);
  std::span<const SScreenField> Fields() const { return m_fields; }
  // Collects only controls that are enabled (a dialog: what the record's jack or the model lacks
  // is disabled, and comes back as it was given).
  void SetCollectShownOnly(bool only) { m_shownOnly = only; }
  // The record the fields with a recordStride address (SRecordSelector).
  void SetRecord(int record) { m_record = record; }
  int Record() const { return m_record; }

  // The choice maps from the text table; RelistChoices also sets the new names into the
  // combo boxes and combo cells, keeping what each one shows (a change of language).
  void BuildChoiceMaps();
  void RelistChoices();
  const CClsNameNumberMap* ChoiceMap(std::size_t field) const;

  void Fill(const CItemBuffer& items);
  void Collect(CItemBuffer& items);
  void FillField(const SScreenField& f, const CItemBuffer& items);
  void CollectField(const SScreenField& f, CItemBuffer& items);
  // Fields of one codec shown again from the buffer (a padded code after a save).
  void Refill(const CItemBuffer& items, EFieldCodec codec);

  // The byte offset of row `row` (from 0) of a field in its item, in the record shown.
  int OffsetOf(const SScreenField& f, int row) const {
    return f.offset + row * f.stride + (f.recordStride != 0 ? m_record * f.recordStride : 0);
  }
  // The text a field's value shows, and whether a stored flag shows on.
  std::string ShownText(const SScreenField& f, const CItemBuffer& items, int offset) const;
  static bool FlagShownOn(const SScreenField& f, DWORD value);

 private:
  std::size_t IndexOf(const SScreenField& f) const { return static_cast<std::size_t>(&f - m_fields.data()); }
  // The choice number for a name, and whether the collect may store it over `stored`.
  bool ChoiceToStore(const SScreenField& f, const std::string& name, int stored, int& number) const;
  void StoreText(const SScreenField& f, CItemBuffer& items, int offset, const std::string& text, std::string* shown);

  CWnd& m_owner;
  std::function<CGridCtrlEx*(int)> m_gridOf;
  std::span<const SScreenField> m_fields;
  std::vector<std::unique_ptr<CClsNameNumberMap>> m_choiceMaps;  // one per field (empty for others)
  // Per field, what its edit was last filled from and what it showed (a masked edit shows a
  // stored text in its filtered form): an edit still showing that over the same stored value
  // keeps the stored bytes.
  struct SFilled {
    std::string stored;
    std::string shown;
  };
  std::vector<SFilled> m_filled;
  bool m_shownOnly = false;
  int m_record = 0;
};
