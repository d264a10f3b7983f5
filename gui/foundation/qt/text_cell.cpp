#include "gui/foundation/qt/text_cell.h"

#include <memory>

#include "drawlib/CZethDrawTool.h"

namespace tg::gui {

void LometricToDevice(zeth::Dc* dc, zeth::POINT points[2]) {
  const int previous = dc->SetMapMode(zeth::MM_LOMETRIC);
  dc->LPtoDP(points, 2);
  dc->SetMapMode(previous);
}

int MeasureTextCell(zeth::Dc* dc, zeth::SIZE* size, int heightLometric, const char* face,
                    double escapementDeg) {
  std::unique_ptr<CZethDrawTool, void (*)(void*)> tool(CreateDrawTool(nullptr, dc),
                                                       &DestroyDrawTool);
  zeth::RECT rc{0, 0, 100, 100};
  tool->Initialize(&rc, 0);
  zeth::POINT pts[2] = {{heightLometric, heightLometric}, {0, 0}};
  LometricToDevice(dc, pts);
  // Under the 0.1 mm mapping y grows upwards, so the height comes out
  // negative: a character height, as the views want it.
  tool->SetFont(pts[0].y, escapementDeg, face, 0.0);
  const char* text = "テキスト";
  size->cy = static_cast<int>(tool->GetTextHeightA(text));
  size->cx = static_cast<int>(tool->GetCharWidthA(text));
  tool->Finalize();
  return 1;
}

}  // namespace tg::gui
