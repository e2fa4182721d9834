#pragma once
// Puts a screen-space-camera canvas in front of its camera (the main camera): at the plane
// distance along the view direction, turned like the camera, scaled so that the canvas
// covers the camera's view exactly.

namespace engine {

class Canvas;

// Leaves the canvas where it is when there is no camera.
void placeInFrontOfCamera(Canvas& canvas);

}  // namespace engine
