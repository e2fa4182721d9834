/*
 * Builds coloured parts from shape pieces and handles a model as a list of them, passing bounds,
 * volume and movement on to the solids. It also marks faces that another part covers.
 */
#include "tools/content_gen/geometry/part.h"

#include <glm/geometric.hpp>

namespace content {

Part partFromPiece(const ShapePiece& piece, int color, int innerColor, std::string label) {
    Part part;
    part.solid = ConvexPolyhedron::hull(piece.points);
    part.normal = piece.normal;
    part.color = color;
    part.innerColor = innerColor;
    part.label = std::move(label);
    return part;
}

void PartModel::bounds(Vec3& lo, Vec3& hi) const {
    lo = Vec3(1e300);
    hi = Vec3(-1e300);
    for (const auto& part : parts) {
        Vec3 a, b;
        part.solid.bounds(a, b);
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
}

// Space shared by overlapping parts is counted once for each of them.
double PartModel::volume() const {
    double v = 0;
    for (const auto& part : parts) v += part.solid.volume();
    return v;
}

void PartModel::translate(const Vec3& offset) {
    for (auto& part : parts) {
        part.solid.translate(offset);
        if (part.normal) {
            NormalField field = part.normal;
            // The old field still expects points from before the move, so the offset is taken off
            // first. Repeated moves wrap the field again.
            part.normal = [field, offset](const Vec3& p, const Vec3& face) { return field(p - offset, face); };
        }
    }
}

void PartModel::markHiddenFaces() {
    // A face counts as hidden when one other part covers all of it.
    constexpr double kTouching = 1e-6;
    for (size_t i = 0; i < parts.size(); ++i)
        for (auto& face : parts[i].solid.faces()) {
            Vec3 centre(0);
            for (const auto& p : face.loop) centre += p;
            centre /= double(face.loop.size());
            for (size_t j = 0; j < parts.size(); ++j) {
                // The centre is a cheap first test: a convex part holding all the corners also
                // holds their mean.
                if (j == i || !parts[j].solid.contains(centre, kTouching)) continue;
                bool covered = true;
                // A face covered only by several parts together keeps its kind.
                for (const auto& p : face.loop) covered = covered && parts[j].solid.contains(p, kTouching);
                if (covered) {
                    face.kind = FaceKind::Cut;
                    break;
                }
            }
        }
}

}  // namespace content
