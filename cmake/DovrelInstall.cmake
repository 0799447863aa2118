# The installed layout: the two programs in bin/, the `defaults` and `killall` stand-ins in
# libexec/dovrel/ (never in bin/, where our `killall` would shadow the system's), and the
# application's desktop entry and icon. The programs find the stand-ins in ../libexec/dovrel/.
install(TARGETS dovrel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS defaults-standin killall-standin
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/dovrel)
