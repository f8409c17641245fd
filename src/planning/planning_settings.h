#pragma once
// The settings of the planning calculations that outlive their option: the scales and CO level
// of the isopleth grid, and the base CO level and VOCL change of the control-strategy estimate.

struct IsopSettings {
  float vocscale = 2.0f;   // ppmC
  float noxscale = 0.14f;  // ppm
  float colevel = 0.0f;    // ppm
};

struct DravKept {
  float baseco = 0.0f;  // ppm
  float vocl = 0.0f;    // percent
};

struct PlanningSettings {
  IsopSettings isop;
  DravKept drav;
};
