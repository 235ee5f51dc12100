# Read by cpack in a build folder configured without MABU_DEB_PACKAGE.
message(FATAL_ERROR "This build folder is not configured for the Debian package: use "
                    "scripts/mabu.sh deb, or configure with -DMABU_DEB_PACKAGE=ON.")
