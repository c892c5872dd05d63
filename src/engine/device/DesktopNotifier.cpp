/*
 * Shows desktop notifications through libnotify, loaded at run time. The constructor opens the
 * library, looks up its functions and initialises it; if any of that fails, the library pointer
 * stays or becomes null. Show and the destructor test that one pointer, so a notifier without a
 * service can be used like any other.
 */
#include "engine/device/DesktopNotifier.h"

#include <dlfcn.h>

#include "core/Log.h"

namespace vm {

/// The few calls of the desktop's notification library that the game makes. It is opened when the game runs,
/// so that a desktop without it still plays.
struct DesktopNotifier::Library {
    using Init = int (*)(const char*);
    using Uninit = void (*)();
    using New = void* (*)(const char*, const char*, const char*);
    using ShowNotification = int (*)(void*, void**);
    using Unref = void (*)(void*);

    void* handle = nullptr;
    Init init = nullptr;
    Uninit uninit = nullptr;
    New create = nullptr;
    ShowNotification show = nullptr;
    Unref unref = nullptr;

    template <class F>
    void Find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(handle, name));  // NOLINT: dlsym gives functions untyped.
    }
};

DesktopNotifier::DesktopNotifier(const std::string& appName) {
    void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Log::Info("Notifications are not shown on this desktop: {}", dlerror());
        return;
    }
    library = std::make_unique<Library>(Library{.handle = handle});
    library->Find(library->init, "notify_init");
    library->Find(library->uninit, "notify_uninit");
    library->Find(library->create, "notify_notification_new");
    library->Find(library->show, "notify_notification_show");
    library->Find(library->unref, "g_object_unref");
    // All five functions must be found before the first is called, so no later code tests them one
    // by one.
    const bool isComplete =
        library->init && library->uninit && library->create && library->show && library->unref;
    if (!isComplete || !library->init(appName.c_str())) {
        Log::Info("The desktop's notification service cannot be reached");
        dlclose(handle);
        library.reset();
    }
}

DesktopNotifier::~DesktopNotifier() {
    if (!library) return;
    // Must come before dlclose, which may unload the code that it runs.
    library->uninit();
    dlclose(library->handle);
}

void DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!library) return;
    // The null stands for no icon.
    void* notification = library->create(title.c_str(), text.c_str(), nullptr);
    if (!notification) return;
    if (!library->show(notification, nullptr))
        Log::Warning("The desktop did not show the notification \"{}\"", title);
    // The caller owns the new notification, so it is released whether or not it was shown.
    library->unref(notification);
}

}  // namespace vm
