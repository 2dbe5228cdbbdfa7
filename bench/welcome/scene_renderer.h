#pragma once

#include "ui/stepped_animation_driver.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <memory>

// Renders one page offscreen, frame by frame, on a fixed 60 fps animation clock:
// each frame advances the animations, then polishes, synchronises and renders the
// scene exactly as a window would. OpenGL runs on whatever driver the machine has
// (llvmpipe here); the software backend paints with QPainter into an image.
class SceneRenderer
{
public:
    enum class Backend { Software, OpenGL };

    // Call before any Qt Quick window exists: the backend is chosen once per process.
    static void selectBackend(Backend backend);

    SceneRenderer(Backend backend, const QUrl &page, QSize size);
    ~SceneRenderer();

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    // One tick of the 60 fps clock; renders only when an item asked for a new
    // picture, as a window does. Tells whether it rendered.
    bool renderFrame();
    // The scene as last rendered.
    QImage grab();
    QQuickItem *root() const { return m_root; }

private:
    bool initOpenGL();

    Backend m_backend;
    QSize m_size;
    bool m_ready = false;
    bool m_changed = true;  // an item asked for a new picture since the last one
    QString m_error;
    SteppedAnimationDriver m_clock;
    // The context outlives the render control, whose graphics resources live in it.
    std::unique_ptr<QOpenGLContext> m_context;
    QOffscreenSurface m_surface;
    unsigned m_texture = 0;
    QImage m_image;
    QQuickRenderControl m_control;
    std::unique_ptr<QQuickWindow> m_window;
    QQmlEngine m_engine;
    QQuickItem *m_root = nullptr;
};
