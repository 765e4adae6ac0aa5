# tofu_full_install_dir(<out> <prefix> <dir>): <dir> of GNUInstallDirs made absolute under <prefix>, with the
# same rule as GNUInstallDirs for the configuration folder: /usr keeps it in /etc, /opt/<x> in /etc/opt/<x>.
# Used at configure time and at install time, when the prefix may differ (cmake --install --prefix).
function(tofu_full_install_dir out prefix dir)
  if(IS_ABSOLUTE "${dir}")
    set(full "${dir}")
  elseif(dir STREQUAL "etc" AND prefix STREQUAL "/usr")
    set(full "/etc")
  elseif(dir STREQUAL "etc" AND prefix MATCHES "^/opt/")
    set(full "/etc${prefix}")
  else()
    set(full "${prefix}/${dir}")
  endif()
  set(${out} "${full}" PARENT_SCOPE)
endfunction()
