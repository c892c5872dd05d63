#pragma once

#include <memory>
#include <string>

namespace vm {

/// Puts a notification on the desktop through its notification service. Where the desktop has none, it
/// logs once and shows nothing.
class DesktopNotifier {
public:
    explicit DesktopNotifier(const std::string& appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    void Show(const std::string& title, const std::string& text);

private:
    struct Library;

    std::unique_ptr<Library> library;
};

}  // namespace vm
