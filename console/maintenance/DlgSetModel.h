// The model and country setting of the connected PBX. As the model setting (a hidden service
// dialog) the user picks any variant and the PBX is sent the model-setting request; as the
// country setting (the Utility menu) the PBX's country is set to the console's own variant by
// writing program 995. Either ends the connection once the PBX has taken the change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "console/core/ClsNameNumberMap.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgSetModel : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 146;
  static constexpr int kCurrentLabel = 1001;
  static constexpr int kNewLabel = 1003;
  static constexpr int kList = 1004;
  static constexpr int kHelp = 1018;
  static constexpr int kCurrent = 1021;
  static constexpr int kNewName = 1022;
  static constexpr int kHelpId = 4203;

  // The variants offered, in list order: the name's text and the model/country index.
  struct SVariant {
    UINT text;
    int model;
  };
  static const std::array<SVariant, 24>& Variants();
  // The code of program 995 for a console's model/country index (8, 9, 11, 16); 0 for another.
  static int CountryCode(int model);

  explicit CDlgSetModel(CWnd* parent = nullptr);
  // 1: the country setting; call before the dialog runs.
  void SetCountryMode(int mode) { m_countryMode = mode; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  LRESULT OnModelAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::string NameOf(int model) const;
  void SetModel(const std::string& chosen);
  void SetCountry();

  int m_countryMode = 0;
  int m_pbxModel = 0;
  std::string m_currentName;
  CClsNameNumberMap m_models;     // name -> model/country index
  CClsNameNumberMap m_positions;  // name -> position in the list
};
