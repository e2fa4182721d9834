#pragma once
// Off-screen targets: the multisampled scene framebuffer, its single-sample resolve (what is
// shown and read back) and the sun's shadow map. GL names are plain unsigned ints.

namespace engine::gl {

class SceneTargets {
public:
    // (Re)creates the targets for this size; `samples` is capped by the driver's limit.
    bool ensure(int width, int height, int samples);
    void release();
    void bindScene() const;
    // Multisample resolve into the single-sample target.
    void resolve() const;
    unsigned resolveFramebuffer() const { return resolveFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0, requested_ = -1;
};

class ShadowMap {
public:
    bool ensure(int size);
    void release();
    unsigned framebuffer() const { return fbo_; }
    unsigned depthTexture() const { return depth_; }
    int size() const { return size_; }

private:
    unsigned fbo_ = 0, depth_ = 0;
    int size_ = 0;
};

}  // namespace engine::gl
