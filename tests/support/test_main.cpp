// One deterministic main for every test binary: offscreen platform, Fusion style, C locale,
// one application object, and modal boxes that fail the test unless a test scripted them.
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QtGlobal>

#ifdef QUILLET_TEST_WIDGETS
#include <QApplication>
#include <QStyleFactory>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  TestApplication app(argc, argv);
#ifdef QUILLET_TEST_WIDGETS
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
#endif
  testsupport::InstallTestHooks();
  return RUN_ALL_TESTS();
}
