// Drawing a page: a 100,000-point polyline and 1,000 labels through the
// drawing tool on an A4 page, on a 96-dpi image and a 600-dpi PDF. Prints the
// time per page (the PDF's includes making and closing the document) and the
// heap allocations per page (counted by this program's
// own operator new), so that per-point heap work would show.
#include "drawlib/CZethDrawTool.h"
#include "drawlib/ImageDc.h"
#include "drawlib/PrintDc.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Atomic, because the replaced operator new can be entered from more than one thread of the
// process.
static std::atomic<long long> g_allocations{0};

void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would be mistaken for exhausted memory, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so both forms of delete must hand it
// back to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace zeth;

namespace {

// A4 portrait in 1/96 inch.
constexpr int kPageW = 794, kPageH = 1123;

// x runs from 40 to 753 while i runs to 99999, so about 140 neighbouring points share each x; y
// stays within 400 of 560.
std::vector<POINT> makeSeries() {
  std::vector<POINT> pts(100000);
  for (int i = 0; i < 100000; ++i)
    pts[i] = POINT{40 + static_cast<int>(i * (kPageW - 80) / 100000.0),
                   static_cast<int>(560 + 400 * std::sin(i * 0.002) * std::cos(i * 0.00037))};
  return pts;
}

// The tool with drawing units of 1/96 inch on the device.
void setUp(CZethDrawTool& tool, Dc& dc) {
  // Gives 1 on the 96-dpi image and 6.25 on the 600-dpi PDF.
  const double s = dc.GetDeviceCaps(LOGPIXELSX) / 96.0;
  tool.SetScaleFact(s);
  tool.SetScaleFactX(s);
  tool.SetScaleFactY(s);
  tool.Initialize(nullptr, 0);
}

// The tool is made and finalized for each page, so its set-up counts in the page's time and
// allocations.
void drawPolyline(Dc& dc, const std::vector<POINT>& pts) {
  CZethDrawTool tool(nullptr, &dc);
  setUp(tool, dc);
  tool.SetPen(PS_SOLID, 0, RGB(0, 0, 200));
  tool.Polyline(pts.data(), static_cast<int>(pts.size()));
  tool.Finalize();
}

void drawLabels(Dc& dc) {
  CZethDrawTool tool(nullptr, &dc);
  setUp(tool, dc);
  tool.SetFont(11, 0, "IPAGothic", 0);
  char text[32];
  for (int i = 0; i < 1000; ++i) {
    std::snprintf(text, sizeof text, "風速 %d.%d m/s", i / 10, i % 10);
    // Eight columns by 125 rows: the last label, i = 999, reads 99.9 and starts at (685, 1012),
    // still on the page.
    tool.TextOutA(20 + (i % 8) * 95, 20 + (i / 8) * 8, text);
  }
  tool.Finalize();
}

template <class Draw>
void onImage(benchmark::State& state, Draw draw) {
  QImage image(kPageW, kPageH, QImage::Format_RGB32);
  image.fill(Qt::white);
  // One image and context serve all iterations and the image is not cleared between them, so the
  // loop times drawing alone.
  ImageDc dc(image);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = g_allocations;
    draw(dc);
    allocations += g_allocations - before;
  }
  state.counters["allocs/page"] = static_cast<double>(allocations) / state.iterations();
}

template <class Draw>
void onPdf(benchmark::State& state, Draw draw) {
  long long allocations = 0;
  for (auto _ : state) {
    // Declared in the order buffer, writer, context, so that destruction runs the other way and
    // each object outlives the one that writes to it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    PrintDc dc(&writer);
    // The counter is read just around draw, so opening and closing the document add to the time
    // but not to allocs/page.
    const long long before = g_allocations;
    draw(dc);
    allocations += g_allocations - before;
    // Ends painting before the buffer's size is read, so that the size includes what is written at
    // the document's end.
    dc.EndDoc();
    benchmark::DoNotOptimize(buffer.size());
  }
  state.counters["allocs/page"] = static_cast<double>(allocations) / state.iterations();
}

const std::vector<POINT>& series() {
  // Built once, on the first call, and shared by both polyline benchmarks.
  static const std::vector<POINT> pts = makeSeries();
  return pts;
}

void BM_Polyline100k_Image96(benchmark::State& state) {
  onImage(state, [](Dc& dc) { drawPolyline(dc, series()); });
}
void BM_Labels1000_Image96(benchmark::State& state) { onImage(state, drawLabels); }
void BM_Polyline100k_Pdf600(benchmark::State& state) {
  onPdf(state, [](Dc& dc) { drawPolyline(dc, series()); });
}
void BM_Labels1000_Pdf600(benchmark::State& state) { onPdf(state, drawLabels); }

BENCHMARK(BM_Polyline100k_Image96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels1000_Image96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyline100k_Pdf600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels1000_Pdf600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; the 0 keeps a
  // value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
