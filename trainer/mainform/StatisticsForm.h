#pragma once
// The statistics window: the accuracy of every session over time and, per character, its error rate
// and mean response time, drawn with GDI from the geometry of progress/ChartLayout; below them the
// same figures as text, for reading and for screen readers. A damaged record is named here, and can
// be set aside (its readable rows kept) so that sessions are recorded again.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "progress/Learning.h"
#include "progress/Record.h"
#include "win/Controls.h"
#include "win/Form.h"

namespace mainform {

class StatisticsForm : public win::Form {
 public:
  // setAside() sets the damaged record aside and returns what to tell the learner.
  explicit StatisticsForm(std::function<std::string()> setAside);
  ~StatisticsForm() override;

  void Open(HWND owner);
  // Shows the record as loaded now.
  void Show(const progress::RecordStore::Loaded& loaded);

 protected:
  void OnCreate() override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void PaintAccuracy(HDC dc, const RECT& area) const;
  void PaintCharacters(HDC dc, const RECT& area) const;

  std::function<std::string()> setAside_;
  win::Label accuracyLabel_, charactersLabel_, textLabel_;
  HWND accuracy_ = nullptr, characters_ = nullptr;
  win::TextWindow text_;
  win::Button setAsideButton_, closeButton_;
  win::UniqueGdiObject smallFont_;
  std::vector<int> percents_;
  std::vector<progress::CharSummary> chars_;
};

}  // namespace mainform
