/*
 * Keeps the list of scenes that other source files fill at start-up, and lets windows paint before
 * they are grabbed.
 */
#include "gui/foundation/qt/screenshots/screenshot_scenes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tg::gui {

namespace {

// A local static is built on first use, so registrations from other files' static initialisers
// find it ready, whatever their order.
std::vector<ScreenshotScene>& Registry() {
  static std::vector<ScreenshotScene> scenes;
  return scenes;
}

}  // namespace

bool RegisterScreenshotScene(const QString& name, SceneFunction make) {
  Registry().push_back({name, make});
  return true;
}

const std::vector<ScreenshotScene>& ScreenshotScenes() { return Registry(); }

void SettleWindows() {
  QElapsedTimer clock;
  clock.start();
  // Runs for a fixed 300 ms, even when no events are pending.
  while (clock.elapsed() < 300) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
}

}  // namespace tg::gui
