find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(THIRD_PARTY REQUIRED IMPORTED_TARGET
    bullet fmt glesv2 icu-i18n icu-uc openssl sdl2 SDL2_image SDL2_mixer SDL2_ttf spdlog sqlite3 yaml-0.1)

# Every target compiles with the same flags, so that all share one precompiled header.
add_library(vm_libraries INTERFACE)
target_include_directories(vm_libraries INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(vm_libraries INTERFACE GLM_FORCE_CTOR_INIT VM_VERSION="${PROJECT_VERSION}")
target_link_libraries(vm_libraries INTERFACE PkgConfig::THIRD_PARTY Threads::Threads)
