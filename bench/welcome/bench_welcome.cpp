// Frame cost of the welcome scene: the whole scene rendered offscreen at 1280×800
// on a fixed 60 fps clock (animations, bindings, particle step, painting and
// rendering), and each painter alone at the size the hero has in that window,
// both ways it draws: its triangles (graphics card) and its QPainter picture
// (software scene graph).
// One benchmark repetition is one frame, so the median and the 99th percentile
// are per-frame figures. Usage: bench_welcome [--backend=software|opengl|none]
// [--page=URL] [--last-frame=FILE.png] [benchmark flags]; run.sh runs both backends.
// --page renders another view instead (a QML file may import Solvane), to find
// out what a frame's cost is made of.
#include "app/bootstrap.h"
#include "platform/platform.h"
#include "scene_renderer.h"
#include "ui/painters/particle_field.h"
#include "ui/painters/particle_painter.h"
#include "ui/painters/road_painter.h"
#include "ui/solvane_app.h"
#include "ui/painters/walker_logo_painter.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>

namespace {

constexpr int kSceneFrames = 900;     // 15 s of scene: the entrance and then the steady loop
constexpr int kPainterFrames = 3000;
// The hero (road and particle layers) at 1280×800, as laid out by the scene.
const QSizeF kHero(520, 392);

SceneRenderer *g_scene = nullptr;

double p99(const std::vector<double> &frames)
{
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = size_t(std::ceil(0.99 * double(sorted.size())));
    return sorted.at(std::max<size_t>(rank, 1) - 1);
}

QImage &canvas(QSize size)
{
    static QImage image;
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

void sceneFrame(benchmark::State &state)
{
    for (auto _ : state)
        g_scene->renderFrame();
}

void roadFrame(benchmark::State &state)
{
    static double progress = 0;
    QImage &image = canvas(kHero.toSize());
    for (auto _ : state) {
        progress = std::fmod(progress + 1.0 / (60 * RoadPainter::kLoopSeconds), 1.0);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        RoadPainter::paintRoad(painter, kHero, progress);
    }
}

ParticleField &field()
{
    static ParticleField particles;
    particles.resize(kHero);
    return particles;
}

void particleStep(benchmark::State &state)
{
    static double elapsed = 0;
    ParticleField &particles = field();
    for (auto _ : state) {
        elapsed += ParticleField::kFrameMs;
        particles.step(elapsed);
    }
}

void particlePaint(benchmark::State &state)
{
    static double elapsed = 0;
    ParticleField &particles = field();
    QImage &image = canvas(kHero.toSize());
    for (auto _ : state) {
        // Untimed: the particles move as they would between two frames.
        state.PauseTiming();
        elapsed += ParticleField::kFrameMs;
        particles.step(elapsed);
        state.ResumeTiming();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        particles.paint(painter);
    }
}

// The triangles the road and the particles are drawn with on a graphics card, built each frame.
void roadMesh(benchmark::State &state)
{
    static double progress = 0;
    static VertexMesh mesh;
    for (auto _ : state) {
        progress = std::fmod(progress + 1.0 / (60 * RoadPainter::kLoopSeconds), 1.0);
        mesh.clear();
        RoadPainter::buildRoad(mesh, kHero, progress);
    }
}

void particleMesh(benchmark::State &state)
{
    static double elapsed = 0;
    static VertexMesh mesh;
    ParticleField &particles = field();
    for (auto _ : state) {
        state.PauseTiming();
        elapsed += ParticleField::kFrameMs;
        particles.step(elapsed);
        state.ResumeTiming();
        mesh.clear();
        ParticlePainter::buildParticles(mesh, particles);
    }
}

void emblemPaint(benchmark::State &state)
{
    QImage &image = canvas(QSize(56, 56));
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        WalkerLogoPainter::paintEmblem(painter, QSizeF(56, 56));
    }
}

void registerPerFrame(const char *name, void (*function)(benchmark::State &), int frames)
{
    benchmark::RegisterBenchmark(name, function)
        ->Iterations(1)
        ->Repetitions(frames)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", p99)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond);
}

struct Options
{
    std::optional<SceneRenderer::Backend> backend;
    QString lastFrame;  // where to write the scene's last measured frame
    QUrl page = Bootstrap::pageUrl(QStringLiteral("WelcomePage"));
};

// Takes this program's own flags out of the arguments, leaving the benchmark flags.
Options takeOptions(int &argc, char **argv)
{
    Options options;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--backend=software")
            options.backend = SceneRenderer::Backend::Software;
        else if (arg == "--backend=opengl")
            options.backend = SceneRenderer::Backend::OpenGL;
        else if (arg.startsWith("--page="))
            options.page = QUrl::fromUserInput(QString::fromLocal8Bit(arg.mid(7)), QDir::currentPath());
        else if (arg.startsWith("--last-frame="))
            options.lastFrame = QString::fromLocal8Bit(arg.mid(13));
        else if (arg != "--backend=none")
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = takeOptions(argc, argv);
    const auto backend = options.backend;
    if (backend)
        SceneRenderer::selectBackend(*backend);
    QGuiApplication app(argc, argv);
    Bootstrap::prepareApplication();
    QTemporaryDir scratch;
    Platform::Options storage;
    storage.dataDir = scratch.path();
    storage.useKeychain = false;
    const auto platform = Platform::createDefault(storage);
    Platform::install(platform.get());
    SolvaneApp root(false);
    SolvaneApp::setInstance(&root);
    // The scene must not leave by itself while it is measured.
    qputenv("SOLVANE_WELCOME_STAY", "1");

    std::unique_ptr<SceneRenderer> scene;
    if (backend) {
        scene = std::make_unique<SceneRenderer>(*backend, options.page, QSize(1280, 800));
        if (!scene->isReady()) {
            qCritical("Cannot render the scene: %s", qPrintable(scene->error()));
            return 1;
        }
        g_scene = scene.get();
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (backend) {
        registerPerFrame(*backend == SceneRenderer::Backend::OpenGL ? "scene_frame/opengl" : "scene_frame/software",
                         sceneFrame, kSceneFrames);
    }
    registerPerFrame("road_paint", roadFrame, kPainterFrames);
    registerPerFrame("particle_step", particleStep, kPainterFrames);
    registerPerFrame("particle_paint", particlePaint, kPainterFrames);
    registerPerFrame("road_mesh", roadMesh, kPainterFrames);
    registerPerFrame("particle_mesh", particleMesh, kPainterFrames);
    registerPerFrame("emblem_paint", emblemPaint, kPainterFrames);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (scene && !options.lastFrame.isEmpty() && !scene->grab().save(options.lastFrame))
        qCritical("Could not write %s", qPrintable(options.lastFrame));
    g_scene = nullptr;
    return 0;
}
