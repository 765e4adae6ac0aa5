# The project's version for the programs' --version: <build>/generated/TofuVersion.h.
configure_file(${PROJECT_SOURCE_DIR}/cmake/TofuVersion.h.in ${PROJECT_BINARY_DIR}/generated/TofuVersion.h @ONLY)
add_library(tofu_version INTERFACE)
target_include_directories(tofu_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
