// Scenes of the screenshot program: each builds real windows, lets them
// paint and returns what they show. A folder's scenes register themselves
// from their own source file, added to the program's source list.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace tg::gui {

using SceneFunction = QImage (*)();

struct ScreenshotScene {
  QString name;  // the PNG's file name without ".png"
  SceneFunction make = nullptr;
};

// Registers a scene; returns true, so that a file can register at start-up:
//   const bool kRegistered = RegisterScreenshotScene("name", &MakeScene);
bool RegisterScreenshotScene(const QString& name, SceneFunction make);
const std::vector<ScreenshotScene>& ScreenshotScenes();

// Runs the event loop until nothing is pending and the window system has
// drawn, so that a grab shows the finished window.
void SettleWindows();

}  // namespace tg::gui
