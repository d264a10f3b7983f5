// talven_screenshots <folder> [scene ...]: writes <folder>/<scene>.png for
// the named scenes, or for every scene. Run it under Xvfb for real windows:
//   xvfb-run -a build/tests/talven_screenshots /tmp/shots
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "gui/foundation/qt/screenshots/screenshot_scenes.h"

// Returns 2 when no folder is given, 1 when the folder cannot be made, a scene fails or nothing is
// written, and otherwise 0.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("TalvenGale");
  // Read from QApplication after it is built, since Qt takes out its own options such as
  // -platform; args[1] is then the folder.
  const QStringList args = QApplication::arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: talven_screenshots <folder> [scene ...]\n");
    for (const auto& scene : tg::gui::ScreenshotScenes())
      std::fprintf(stderr, "  %s\n", qPrintable(scene.name));
    return 2;
  }
  const QDir out(args[1]);
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
    return 1;
  }
  const QStringList wanted = args.mid(2);
  int failures = 0;
  int written = 0;
  for (const auto& scene : tg::gui::ScreenshotScenes()) {
    if (!wanted.isEmpty() && !wanted.contains(scene.name)) continue;
    const QImage image = scene.make();
    const QString path = out.filePath(scene.name + ".png");
    if (image.isNull() || !image.save(path, "PNG")) {
      std::fprintf(stderr, "scene %s: no image written\n", qPrintable(scene.name));
      // A failed scene is counted and the loop goes on, so one bad scene does not cost the others
      // their pictures.
      ++failures;
      continue;
    }
    std::printf("%s\n", qPrintable(path));
    ++written;
  }
  // Reached without a failure or a picture when no registered scene matched the names.
  if (written == 0 && failures == 0) std::fprintf(stderr, "no scene of that name\n");
  return failures == 0 && written > 0 ? 0 : 1;
}
