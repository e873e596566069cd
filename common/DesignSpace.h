// Design-space factors: positions and sizes are written for a 1024 x 768
// landscape design space. Each factor is computed afresh from the window size
// at every call (1 with the launch's 1024 x 768 exact-fit resolution).
#pragma once

// Window width over the design width (768 when the window is portrait, else 1024).
float DesignScaleX();
// Window height over the design height (768 when the window is landscape, else 1024).
float DesignScaleY();
// (DesignScaleX() + DesignScaleY()) / 2.
float DesignScale();
