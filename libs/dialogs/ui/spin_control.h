#pragma once
// The up-down control: two small arrows that step the number in the edit beside it.
#include <QWidget>

class QLineEdit;

namespace dialogs {

class SpinControl : public QWidget {
  Q_OBJECT
 public:
  explicit SpinControl(QWidget* parent = nullptr);
  void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
  void SetRange(int low, int high);
  int Low() const { return m_low; }
  int High() const { return m_high; }
  void Step(int delta);  // changes the buddy's number within the range

 private:
  QLineEdit* m_buddy = nullptr;
  int m_low = 0;
  int m_high = 100;
};

}  // namespace dialogs
