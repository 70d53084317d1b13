#pragma once

// The browser feature values a plug-in with web views writes for the host program under the
// current user's feature-control key, so its pages render in the newest document mode.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kFeatureControlRoot = "SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
inline constexpr const char* kBrowserEmulationFeature = "FEATURE_BROWSER_EMULATION\\";
inline constexpr const char* kGpuRenderingFeature = "FEATURE_GPU_RENDERING\\";

// The installed browser engine's major version; 0 when none can be read. This build hosts no
// engine with a version of its own, so it is always 0.
[[nodiscard]] int GetIEMajorVersion();

// The document mode for a major version: 7 to 10 their own, anything else (0 included) 11000.
[[nodiscard]] std::uint32_t GetBrowserEmulationValue(int major);

// Writes value under valueName in the feature's key, but only when the key already exists:
// the key is never created, and a failed write is ignored.
void SetIEFeatureControl(std::string_view featureKey, std::string_view valueName, std::uint32_t value);

// The program's file name without its folder ("Ostrel"), the value name the features use.
[[nodiscard]] std::string ProgramFileName();

// The two values every plug-in with web views writes at start-up.
void WriteBrowserFeatureValues();
