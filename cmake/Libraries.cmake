find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(THIRD_PARTY REQUIRED IMPORTED_TARGET
    bullet fmt glesv2 icu-i18n icu-uc openssl sdl2 SDL2_image SDL2_mixer SDL2_ttf spdlog sqlite3 yaml-0.1)

# Every target compiles with the same flags, so that all share one precompiled header.
add_library(vm_libraries INTERFACE)
target_include_directories(vm_libraries INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(vm_libraries INTERFACE GLM_FORCE_CTOR_INIT VM_VERSION="${PROJECT_VERSION}")
target_link_libraries(vm_libraries INTERFACE PkgConfig::THIRD_PARTY Threads::Threads)

# The inbox's web pages. The package's CMake target leaves out its own include folder and the UTF-8 setting that
# the library was built with, so the one source that includes it gets both, and leaves the shared header alone.
find_package(litehtml REQUIRED)
get_target_property(litehtml_include litehtml-static INTERFACE_INCLUDE_DIRECTORIES)
target_link_libraries(vm_libraries INTERFACE litehtml)
set_source_files_properties(src/game/foundation/web/HtmlContainer.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON COMPILE_DEFINITIONS LITEHTML_UTF8 INCLUDE_DIRECTORIES "${litehtml_include}")
