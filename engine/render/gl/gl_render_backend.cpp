/*
 * Draws a RenderFrame with OpenGL into an offscreen scene target, which is then resolved for
 * reading back or for blitting to the window. Each camera pass draws its shadow map first, then
 * clears its viewport and draws sky and items; the overlay covers the whole frame at the end.
 * Bound program, bound material and a pass stamp are cached to avoid repeated uniform uploads, so
 * code that changes the program directly must record it. The GL calls need the context to be
 * current, and after releaseGl() the drawing and reading methods do nothing.
 */
#include "engine/render/gl/gl_render_backend.h"

#include "engine/core/log.h"
#include "engine/render/frame_builder.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_targets.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdio>

namespace engine {

namespace {

#ifdef SHREDDER_GLES
constexpr bool kGles = true;
#else
constexpr bool kGles = false;
#endif

// The setters skip location -1, so the same code can feed programs that lack some of the uniforms.
void setMatrix(int location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}
void setColor3(int location, const Color& c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
void setInt(int location, int v) {
    if (location >= 0) glUniform1i(location, v);
}
void setFloat(int location, float v) {
    if (location >= 0) glUniform1f(location, v);
}

// Inverse transpose of the upper 3x3, for normals under non-uniform scale.
std::array<float, 9> normalMatrix(const Matrix4x4& model) {
    Matrix4x4 inv = model.inverse();
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[size_t(c * 3 + r)] = inv.m[r][c];
    return n;
}

// Negative for a mirrored model, whose triangles change winding; the draw loops then flip the
// front face so culling still removes the back sides.
float determinant3(const Matrix4x4& m) {
    // det(A) = det(A^T), so the storage order does not matter.
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
           m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
           m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
}

// Draws are sorted with the opaque queues first.
size_t opaqueCount(const std::vector<DrawItem>& draws) {
    size_t n = 0;
    while (n < draws.size() && draws[n].queue <= 2500) ++n;
    return n;
}

}  // namespace

// Matches any of the names as a substring, so the version text that create() appends does no harm.
bool isSoftwareRasterizer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

struct GlRenderBackend::Impl {
    gl::Programs programs;
    gl::Resources resources;
    gl::SceneTargets targets;
    gl::ShadowMap shadowMap;
    int samples = 4;
    bool software = false;  // a CPU rasteriser: multisampling costs it as much as the rest of the frame
    RenderStats stats;
    // Set once a frame has been completely rendered; until then readPixels() and present() have
    // nothing to deliver.
    bool hasFrame = false;
    bool released = false;
    uint64_t frames = 0;
    std::string rendererName;

    // Per camera pass state.
    const RenderFrame* frame = nullptr;
    const CameraPass* camera = nullptr;
    // The pass in which each program last received its frame uniforms. Stamps start at 0 and
    // render() raises passStamp before drawing, so a program's first use always uploads.
    std::array<uint64_t, 5> programStamp{};
    uint64_t passStamp = 0;
    // Compared by address only, so it is reset for every pass and on every program switch.
    const Material* boundMaterial = nullptr;
    // -1 means no program has been bound yet.
    int boundProgram = -1;

    void setFrameUniforms(gl::ProgramKind kind);
    void useProgram(gl::ProgramKind kind);
    void applyMaterial(const Material& m, const gl::Uniforms& u);
    void drawShadows(const ShadowView& shadow);
    void drawSky(const CameraPass& pass);
    // Draws pass.draws[first, last).
    void drawItems(const CameraPass& pass, size_t first, size_t last, unsigned dynamicVao);
    void drawOverlay(const OverlayDrawList& overlay, int width, int height);
    void skyColors(Color& top, Color& bottom) const;
};

void GlRenderBackend::Impl::skyColors(Color& top, Color& bottom) const {
    const FrameLighting& l = frame->lighting;
    if (l.sky) {
        top = l.sky->getColor("_Color1", {0.42f, 0.66f, 0.95f});
        bottom = l.sky->getColor("_Color2", {0.86f, 0.92f, 0.98f});
    } else {
        top = l.ambientSky;
        bottom = l.ambientEquator;
    }
}

void GlRenderBackend::Impl::setFrameUniforms(gl::ProgramKind kind) {
    const gl::Uniforms& u = programs.get(kind).u;
    const FrameLighting& l = frame->lighting;
    setMatrix(u.viewProj, camera->projection * camera->view);
    if (u.cameraPos >= 0) glUniform3f(u.cameraPos, camera->position.x, camera->position.y, camera->position.z);
    if (u.sunDir >= 0) glUniform3f(u.sunDir, l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
    // Without a sun the colour is black, so the shader needs no separate flag for it.
    setColor3(u.sunColor, l.hasSun ? l.sunColor : Color::black());
    setFloat(u.shadowStrength, l.shadowStrength);
    setInt(u.shadowsOn, camera->shadow.enabled ? 1 : 0);
    // 2: soft, but a penumbra test of four filtered taps decides whether the other twelve are needed.
    setInt(u.softShadows, l.softShadows ? (frame->savings ? 2 : 1) : 0);
    setMatrix(u.shadowMatrix, camera->shadow.viewProjection);
    setFloat(u.shadowTexel, camera->shadow.texelWorldSize);
    setColor3(u.ambientSky, l.ambientSky);
    setColor3(u.ambientEquator, l.ambientEquator);
    setColor3(u.ambientGround, l.ambientGround);
    // 0 stands for no fog, whatever mode the settings hold.
    setInt(u.fogMode, l.fog ? int(l.fogMode) : 0);
    setColor3(u.fogColor, l.fogColor);
    if (u.fogParams >= 0) glUniform3f(u.fogParams, l.fogDensity, l.fogStart, l.fogEnd);
    Color top, bottom;
    skyColors(top, bottom);
    setColor3(u.skyTop, top);
    setColor3(u.skyBottom, bottom);
    setInt(u.hasReflection, l.reflection ? 1 : 0);
    setFloat(u.reflectionIntensity, l.reflectionIntensity);
}

void GlRenderBackend::Impl::useProgram(gl::ProgramKind kind) {
    int k = int(kind);
    if (boundProgram != k) {
        glUseProgram(programs.get(kind).id);
        boundProgram = k;
        // GL keeps uniform values per program, so material values given to the previous program do
        // not reach this one and must be sent again.
        boundMaterial = nullptr;
    }
    // Camera values change between passes but not within one: a second switch to the same program
    // in a pass uploads nothing here.
    if (programStamp[size_t(k)] != passStamp) {
        setFrameUniforms(kind);
        programStamp[size_t(k)] = passStamp;
    }
}

void GlRenderBackend::Impl::applyMaterial(const Material& m, const gl::Uniforms& u) {
    // A material changed in the middle of a run of draws that share it would not be noticed;
    // materials are expected to stay fixed while a frame renders.
    if (boundMaterial == &m) return;
    boundMaterial = &m;
    const ShaderInfo& s = m.shader();
    Color c = m.color();
    // A level-coloured shader tints its palette entry with the material's own colour; a sky
    // shader, tested next, replaces the colour outright.
    if (s.levelColor) c = levelPaletteColor(m.getInt("_ShredderColor")) * c;
    if (s.lighting == ShaderLighting::Sky) c = m.getColor("_Color1");
    if (u.color >= 0) glUniform4f(u.color, c.r, c.g, c.b, c.a);
    Ref<Texture> tex = m.mainTexture();
    // Slot 0 takes flat textures only; a missing texture or one of another shape is passed on as
    // null.
    resources.bindTexture(tex && tex->shape() == TextureShape::Flat ? tex.get() : nullptr, 0);
    if (u.mainTexST >= 0) {
        Vector4 st = m.mainTextureScaleOffset();
        glUniform4f(u.mainTexST, st.x, st.y, st.z, st.w);
    }
    setInt(u.locked, m.getInt("_Locked") == 1 ? 1 : 0);
    setFloat(u.glossiness, clamp01(m.getFloat("_Glossiness", 0.35f)));
    setFloat(u.reflectivity, clamp01(m.getFloat("_Reflectivity", 0)));
    setInt(u.additive, s.blend == BlendMode::Additive ? 1 : 0);
}

void GlRenderBackend::Impl::drawShadows(const ShadowView& shadow) {
    if (!shadowMap.ensure(shadow.mapSize)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
    glViewport(0, 0, shadowMap.size(), shadowMap.size());
    // Clears obey the scissor rectangle and the depth mask, so both must be opened up before
    // glClear or old depth would remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    const gl::Program& p = programs.get(gl::ProgramKind::Shadow);
    glUseProgram(p.id);
    // This bypasses useProgram(), so the switch is recorded by hand; the next useProgram() then
    // rebinds and drops the cached material.
    boundProgram = int(gl::ProgramKind::Shadow);
    setMatrix(p.u.viewProj, shadow.viewProjection);
    for (const DrawItem& d : shadow.casters) {
        const gl::GpuMesh& g = resources.mesh(*d.mesh);
        // A draw may name a submesh the mesh does not have; it is skipped rather than read past
        // the list.
        if (size_t(d.submesh) >= g.submeshes.size()) continue;
        glFrontFace(determinant3(d.model) < 0 ? GL_CCW : GL_CW);
        setMatrix(p.u.model, d.model);
        glBindVertexArray(g.vao);
        auto [first, count] = g.submeshes[size_t(d.submesh)];
        // The offset is in bytes and an index takes 4: a submesh starting at index 300 begins at
        // byte 1200.
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<const void*>(size_t(first) * 4));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += int(count / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::Impl::drawSky(const CameraPass& pass) {
    useProgram(gl::ProgramKind::Sky);
    const gl::Uniforms& u = programs.get(gl::ProgramKind::Sky).u;
    setMatrix(u.invViewProj, (pass.projection * pass.view).inverse());
    // The exponent is kept at 0.05 or more; without a sky material it is 1.
    setFloat(u.exponent, frame->lighting.sky ? std::max(0.05f, frame->lighting.sky->getFloat("_Exponent", 5.0f)) : 1.0f);
    // After the opaque draws the depth test leaves only the uncovered pixels to shade.
    if (frame->savings) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The sky leaves the depth buffer alone, so it never hides items drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(resources.emptyVertexArray());  // the triangle comes from the vertex ids
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

void GlRenderBackend::Impl::drawItems(const CameraPass& pass, size_t first, size_t last, unsigned dynamicVao) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Texture units are fixed: 0 for the material, 1 for the shadow map, 2 for the reflection
    // cube. A fallback cube fills unit 2 when the scene has no reflection.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.depthTexture());
    if (frame->lighting.reflection) resources.bindTexture(frame->lighting.reflection, 2);
    else resources.bindFallbackCube(2);
    for (size_t i = first; i < last; ++i) {
        const DrawItem& d = pass.draws[i];
        const Material& m = *d.material;
        const ShaderInfo& s = m.shader();
        auto kind = s.lighting == ShaderLighting::Lit ? gl::ProgramKind::Lit : gl::ProgramKind::Unlit;
        // The program must be current before applyMaterial(), because glUniform calls write to
        // whichever program is in use.
        useProgram(kind);
        const gl::Uniforms& u = programs.get(kind).u;
        applyMaterial(m, u);

        bool blended = s.blend != BlendMode::Opaque;
        if (blended) {
            glEnable(GL_BLEND);
            // Additive draws leave the target's alpha as it was. The other blend adds the source
            // alpha to what remains of the target's: 0.5 over 0.5 gives 0.75.
            if (s.blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // Blended surfaces are still hidden by nearer opaque ones but write no depth, so they do
        // not cut out other blended surfaces behind them.
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        setInt(u.receiveShadows, d.receiveShadows ? 1 : 0);

        if (d.mesh) {
            const gl::GpuMesh& g = resources.mesh(*d.mesh);
            if (size_t(d.submesh) >= g.submeshes.size()) continue;
            glEnable(GL_CULL_FACE);
            glFrontFace(determinant3(d.model) < 0 ? GL_CCW : GL_CW);
            setMatrix(u.model, d.model);
            if (u.normalMatrix >= 0) glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix(d.model).data());
            glBindVertexArray(g.vao);
            auto [first, count] = g.submeshes[size_t(d.submesh)];
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<const void*>(size_t(first) * 4));
            stats.triangles += int(count / 3);
        } else {
            // Generated geometry is drawn with an identity model matrix, so its vertices are
            // already in world space, and without culling it shows from both sides.
            glDisable(GL_CULL_FACE);
            setMatrix(u.model, Matrix4x4::identity());
            if (u.normalMatrix >= 0) {
                const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
                glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, identity);
            }
            glBindVertexArray(dynamicVao);
            // Gives attribute 1 the constant value (0, 1, 0), which GL uses for each vertex as
            // long as dynamicVao has no array enabled for it.
            glVertexAttrib3f(1, 0, 1, 0);
            glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
            stats.triangles += int(d.vertexCount / 3);
        }
        ++stats.drawCalls;
    }
    // The last item may have been blended; with depth writes left off, a later depth clear would
    // have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::Impl::drawOverlay(const OverlayDrawList& overlay, int width, int height) {
    if (overlay.batches.empty()) return;
    unsigned vao = resources.uploadOverlay(overlay.vertices);
    const gl::Program& p = programs.get(gl::ProgramKind::Overlay);
    glUseProgram(p.id);
    // Recorded by hand as in drawShadows(), so the next frame's useProgram() does not take an old
    // program for the current one.
    boundProgram = int(gl::ProgramKind::Overlay);
    if (p.u.screenSize >= 0) glUniform2f(p.u.screenSize, float(width), float(height));
    // The last camera may have narrowed the viewport, while the overlay uses the full frame.
    glViewport(0, 0, width, height);
    // With no depth test, batches cover the scene and each other strictly in list order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao);
    for (const OverlayBatch& b : overlay.batches) {
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            // GL measures the scissor rectangle in pixels from the bottom-left corner, so clipY
            // counts upwards.
            glScissor(b.clipX, b.clipY, b.clipWidth, b.clipHeight);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        resources.bindTexture(b.texture, 0);
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
        ++stats.drawCalls;
        stats.triangles += int(b.vertexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Returns null with `error` set when the programs or the shadow map cannot be made. A GL context
// must be current.
std::unique_ptr<GlRenderBackend> GlRenderBackend::create(int msaaSamples, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->samples = msaaSamples;
    if (!impl->programs.build(kGles, error)) return nullptr;
    impl->resources.init();
    // Allocated at full size now, so a driver that cannot provide it fails at start-up rather than
    // in the middle of a frame.
    if (!impl->shadowMap.ensure(kShadowMapSize)) {
        error = "cannot create the shadow map";
        return nullptr;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, from which a std::string must not be built.
    impl->rendererName = std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
    impl->software = isSoftwareRasterizer(impl->rendererName);
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlRenderBackend::~GlRenderBackend() = default;

std::string GlRenderBackend::name() const { return "gl: " + impl_->rendererName; }

RenderStats GlRenderBackend::stats() const { return impl_->stats; }

void GlRenderBackend::render(const RenderFrame& frame) {
    Impl& s = *impl_;
    // An empty frame, such as that of a minimised window, is ignored; the previous image and
    // statistics stay available.
    if (s.released || frame.width <= 0 || frame.height <= 0) return;
    s.stats = {};
    s.stats.cameras = int(frame.cameras.size());
    s.frame = &frame;
    // Multisampling doubles a software rasteriser's work; the savings drop it there.
    int samples = frame.savings && s.software ? 0 : s.samples;
    if (!s.targets.ensure(frame.width, frame.height, samples)) {
        log::error("render: cannot create the scene framebuffer");
        return;
    }
    // One upload serves all passes, since their draws index into the same vertex array.
    unsigned dynamicVao = s.resources.uploadDynamic(frame.dynamicVertices);
    s.targets.bindScene();
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const CameraPass& pass : frame.cameras) {
        s.camera = &pass;
        // A new stamp makes each program take this camera's matrices and shadow values the next
        // time it is used.
        ++s.passStamp;
        s.boundMaterial = nullptr;
        if (pass.shadow.enabled) {
            s.drawShadows(pass.shadow);
            // The shadow pass leaves its own framebuffer and viewport bound, so the scene target
            // is bound again here and the viewport is set just below.
            s.targets.bindScene();
        }
        glViewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
        // glViewport does not limit glClear; the scissor keeps one camera's clear from wiping what
        // other cameras drew outside its rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
        glDepthMask(GL_TRUE);
        // A camera asking for a skybox gets only its background colour when the scene has no sky
        // material.
        bool sky = pass.clear == ClearMode::Skybox && frame.lighting.sky;
        // A clear mode matching neither branch keeps both colour and depth from the cameras before
        // it.
        if (pass.clear == ClearMode::Skybox || pass.clear == ClearMode::SolidColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clear == ClearMode::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        if (sky && !frame.savings) s.drawSky(pass);
        // With the savings the sky comes between the opaque and the transparent draws.
        size_t opaque = frame.savings ? opaqueCount(pass.draws) : 0;
        // With savings and 7 opaque draws out of 10, items 0 to 6 come first, then the sky, then 7
        // to 9. Without savings `opaque` is 0: this call draws nothing and the sky is already
        // there.
        s.drawItems(pass, 0, opaque, dynamicVao);
        if (sky && frame.savings) s.drawSky(pass);
        s.drawItems(pass, opaque, pass.draws.size(), dynamicVao);
    }
    if (frame.overlay) s.drawOverlay(*frame.overlay, frame.width, frame.height);
    glBindVertexArray(0);
    // Must follow the last draw: readPixels() and present() read the resolved framebuffer, not the
    // scene target.
    s.targets.resolve();
    s.hasFrame = true;
    // Runs every 120 rendered frames, about every 2 seconds at 60 frames per second.
    if (++s.frames % 120 == 0) s.resources.sweep();
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        static int reported = 0;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", unsigned(err));
        // An error can recur each frame, so only the first five are logged. The counter is static
        // and therefore shared by all backends in the process.
        if (reported++ < 5) log::warning(std::string("render: GL error ") + code);
    }
    // The frame belongs to the caller and may be gone after this call, so no pointer into it is
    // kept.
    s.frame = nullptr;
    s.camera = nullptr;
}

bool GlRenderBackend::readPixels(Image& out) {
    Impl& s = *impl_;
    if (!s.hasFrame || s.released) return false;
    int w = s.targets.width(), h = s.targets.height();
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    // glReadPixels cannot read a multisampled framebuffer, hence the resolved one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets.resolveFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out = Image(w, h);
    // GL rows run bottom to top; images run top to bottom. Screens are opaque.
    for (int y = 0; y < h; ++y) {
        // Flips the rows: in a 720-row image, output row 0 comes from GL row 719.
        const uint8_t* src = &rows[size_t(h - 1 - y) * size_t(w) * 4];
        uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < w; ++x) {
            dst[x * 4] = src[x * 4];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    return true;
}

// Blocks until the GPU has carried out all commands issued so far.
void GlRenderBackend::finish() {
    if (!impl_->released) glFinish();
}

void GlRenderBackend::present(int width, int height) {
    Impl& s = *impl_;
    if (!s.hasFrame || s.released) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.targets.resolveFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Copies pixels exactly when the sizes match and smooths when the window differs from the
    // rendered frame. A blit also obeys the scissor test, which render() leaves disabled.
    glBlitFramebuffer(0, 0, s.targets.width(), s.targets.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      s.targets.width() == width && s.targets.height() == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Call while the GL context is still current, since the objects are deleted through it. A second
// call does nothing.
void GlRenderBackend::releaseGl() {
    Impl& s = *impl_;
    if (s.released) return;
    s.programs.release();
    s.resources.release();
    s.targets.release();
    s.shadowMap.release();
    s.released = true;
}

}  // namespace engine
