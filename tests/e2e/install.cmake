# The installed program: cmake --install into a temporary prefix, the
# installed programs run from there, the manual pages rendered.
arbolet_e2e(install_tree install_tree.py)
set_property(TEST e2e.install_tree APPEND PROPERTY ENVIRONMENT
  "ARBOLET_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "CMAKE_COMMAND=${CMAKE_COMMAND}"
  "ARBOLET_CONFIGURED_BINDIR=${CMAKE_INSTALL_FULL_BINDIR}")
# The keys that arbolet.cfg(5) lists against those the reader takes and the
# writer writes.
arbolet_e2e(manual_keys manual_keys.py)
set_property(TEST e2e.manual_keys APPEND PROPERTY ENVIRONMENT "ARBOLET_MANUAL_DIR=${CMAKE_BINARY_DIR}/man")
# The Debian package, built in a release tree of its own by the script a
# maintainer runs, and checked there: lintian, dpkg-deb -c, man. It is the
# longest test, so it starts first.
add_test(NAME package.deb
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/package.sh ${CMAKE_BINARY_DIR}/package)
set_tests_properties(package.deb PROPERTIES
  SKIP_RETURN_CODE 77
  TIMEOUT 1800
  COST 100000
  ENVIRONMENT "ARBOLET_JOBS=4")
# The installed examples as a sysop uses them: systemd units, crontab, the
# binkd hook in a real binkd session, logrotate.
arbolet_e2e(install_examples install_examples.py)
set_property(TEST e2e.install_examples APPEND PROPERTY ENVIRONMENT
  "ARBOLET_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "CMAKE_COMMAND=${CMAKE_COMMAND}"
  "ARBOLET_CONFIGURED_BINDIR=${CMAKE_INSTALL_FULL_BINDIR}")
