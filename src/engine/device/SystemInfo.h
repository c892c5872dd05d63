#pragma once

#include <string>

namespace vm {

/// What a support report says of the machine. Values that the machine does not tell are empty or 0.
struct SystemInfo {
    std::string Platform;
    std::string SystemLanguage;
    std::string Model;
    std::string DeviceType;
    std::string OperatingSystem;
    std::string BatteryStatus;
    /// From 0 to 1, or -1 when unknown.
    float BatteryLevel = -1;
    int SystemMemoryMegabytes = 0;
    std::string GraphicsDeviceName;
    std::string GraphicsDeviceVersion;
    int GraphicsMemoryMegabytes = 0;
    int MaxTextureSize = 0;
    int ShaderLevel = 0;
    bool SupportsComputeShaders = false;
    int ProcessorCount = 0;
    std::string ProcessorType;
    bool Supports3DTextures = false;
    bool SupportsShadows = false;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    float ScreenDpi = 0;

    /// Graphics values need the game's window to be open.
    static SystemInfo Collect();
};

}  // namespace vm
