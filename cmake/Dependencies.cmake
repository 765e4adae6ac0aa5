# Everything comes from Debian's packages; scripts/setup installs them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
# Desktop notifications through the freedesktop notification service on the session bus.
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
if(TOFU_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TOFU_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Dear ImGui ships as sources plus a shared core library; the SDL renderer backend is compiled here.
find_library(IMGUI_LIBRARY imgui REQUIRED)
# Debian's libimgui.a leaves its font rasterizer (stb_truetype) to libstb.
find_library(STB_LIBRARY stb REQUIRED)
set(IMGUI_BACKEND_DIR /usr/share/doc/libimgui-dev/examples/backends)
add_library(imgui_sdl STATIC
  ${IMGUI_BACKEND_DIR}/imgui_impl_sdl.cpp
  ${IMGUI_BACKEND_DIR}/imgui_impl_sdlrenderer.cpp)
target_include_directories(imgui_sdl SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(imgui_sdl PUBLIC ${IMGUI_LIBRARY} ${STB_LIBRARY} PkgConfig::SDL2)
target_compile_options(imgui_sdl PRIVATE -w)
