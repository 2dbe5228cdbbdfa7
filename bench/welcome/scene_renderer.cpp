/*
 * Draws a QML page frame by frame into memory, with no window on screen. The constructor loads the
 * page and ties the window to a QImage or an OpenGL texture; a failure leaves m_error and returns
 * before m_ready is set. After that, renderFrame advances the clock and redraws only if the scene
 * reported a change, and grab reads back the last frame drawn. selectBackend has to come first,
 * with the same backend as the constructor gets.
 */
#include "scene_renderer.h"

#include <QOpenGLFunctions>
#include <QQmlComponent>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderTarget>

// Qt takes this choice only before the first QQuickWindow is made.
void SceneRenderer::selectBackend(Backend backend)
{
    QQuickWindow::setGraphicsApi(backend == Backend::Software ? QSGRendererInterface::Software
                                                              : QSGRendererInterface::OpenGL);
}

SceneRenderer::SceneRenderer(Backend backend, const QUrl &page, QSize size)
    : m_backend(backend)
    , m_size(size)
{
    m_clock.install();
    m_window = std::make_unique<QQuickWindow>(&m_control);
    m_window->setGeometry(QRect(QPoint(0, 0), size));
    m_window->contentItem()->setSize(size);

    // Views from outside the program's module can import it too.
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&m_engine, page);
    m_root = qobject_cast<QQuickItem *>(component.create());
    if (!m_root) {
        m_error = component.errorString();
        return;
    }
    // This sets only the visual parent; the item still belongs to this class, which deletes it in
    // the destructor.
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(size);

    // The software backend has no graphics device to set up: it paints into the image.
    if (backend == Backend::OpenGL && (!initOpenGL() || !m_control.initialize())) {
        m_error = QStringLiteral("no OpenGL rendering: %1").arg(m_error);
        return;
    }
    if (backend == Backend::Software) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_window->setRenderTarget(QQuickRenderTarget::fromPaintDevice(&m_image));
    } else {
        m_window->setRenderTarget(QQuickRenderTarget::fromOpenGLTexture(m_texture, size));
    }
    // As a window does, draw only when an item asked for it.
    QObject::connect(&m_control, &QQuickRenderControl::sceneChanged, [this] { m_changed = true; });
    QObject::connect(&m_control, &QQuickRenderControl::renderRequested, [this] { m_changed = true; });
    m_ready = true;
}

SceneRenderer::~SceneRenderer()
{
    // The scene's graphics resources go with the window and the render control, in the context.
    if (m_context)
        m_context->makeCurrent(&m_surface);
    delete m_root;
    m_window.reset();
    // Qt Quick only borrowed the texture, so it is freed here, once the window is gone and while
    // the context is still current.
    if (m_context && m_texture)
        m_context->functions()->glDeleteTextures(1, &m_texture);
    m_clock.uninstall();
}

QImage SceneRenderer::grab()
{
    if (m_backend == Backend::Software)
        return m_image;
    m_context->makeCurrent(&m_surface);
    QOpenGLFunctions *gl = m_context->functions();
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // OpenGL ES has no call to read a texture directly, so it is attached to a temporary
    // framebuffer and read from there.
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    QImage image(m_size, QImage::Format_RGBA8888_Premultiplied);
    // Four bytes a pixel leave no padding between rows, e.g. 1280 * 4 = 5120 bytes, which fits the
    // default pack alignment of 4.
    gl->glReadPixels(0, 0, m_size.width(), m_size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    gl->glDeleteFramebuffers(1, &framebuffer);
    // OpenGL rows run bottom to top.
    return image.mirrored();
}

bool SceneRenderer::initOpenGL()
{
    m_context = std::make_unique<QOpenGLContext>();
    m_surface.setFormat(m_context->format());
    m_surface.create();
    if (!m_context->create() || !m_context->makeCurrent(&m_surface)) {
        m_error = QStringLiteral("no OpenGL context (run under a display, e.g. xvfb-run)");
        return false;
    }
    QOpenGLFunctions *gl = m_context->functions();
    gl->glGenTextures(1, &m_texture);
    gl->glBindTexture(GL_TEXTURE_2D, m_texture);
    // The default filter expects mipmaps; with only level 0 the texture would count as incomplete
    // when sampled.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_size.width(), m_size.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // Makes the scene render in the context that m_texture belongs to; this has to happen before
    // m_control.initialize().
    m_window->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(m_context.get()));
    return true;
}

bool SceneRenderer::renderFrame()
{
    m_clock.advanceFrame();
    if (!m_changed)
        return false;
    // Cleared before drawing, so a change reported while this frame is made brings on the next
    // one.
    m_changed = false;
    m_control.polishItems();
    m_control.beginFrame();
    m_control.sync();
    m_control.render();
    m_control.endFrame();
    // The frame is done only when the (software) GPU has drawn it.
    if (m_backend == Backend::OpenGL)
        m_context->functions()->glFinish();
    return true;
}
