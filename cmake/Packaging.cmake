# Installation in the GNU layout (cmake --install) and the Debian package built from it
# (make package, or cpack in the build folder). The package test is registered here too.
include(GNUInstallDirs)

set(TALLYVANE_SCREENSHOT_URL "https://www.orvella.example/tallyvane/dialog.png" CACHE STRING
    "Where the AppStream metadata finds the program's screenshot (docs/dialog.png)")

set(TALLYVANE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(packaging_source "${PROJECT_SOURCE_DIR}/packaging")
set(packaging_binary "${PROJECT_BINARY_DIR}/packaging")
# Not CMAKE_INSTALL_DOCDIR: that follows the project's capitalised name, Debian wants the package's.
set(tallyvane_doc_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/tallyvane")

# Man pages and the changelog go in compressed, as Debian's policy asks; -n leaves the name and
# time out, so that every build of the package is the same.
set(tallyvane_gzipped_files)
function(tallyvane_gzip file)
    add_custom_command(OUTPUT "${file}.gz"
        COMMAND gzip -9nkf "${file}"
        DEPENDS "${file}"
        VERBATIM)
    list(APPEND tallyvane_gzipped_files "${file}.gz")
    set(tallyvane_gzipped_files "${tallyvane_gzipped_files}" PARENT_SCOPE)
endfunction()

set(man_pages tallyvane-cli)
if(TARGET tallyvane)
    list(APPEND man_pages tallyvane)
endif()
foreach(page IN LISTS man_pages)
    configure_file("${packaging_source}/man/${page}.1.in" "${packaging_binary}/${page}.1" @ONLY)
    tallyvane_gzip("${packaging_binary}/${page}.1")
    install(FILES "${packaging_binary}/${page}.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()

configure_file("${packaging_source}/changelog" "${packaging_binary}/changelog" COPYONLY)
tallyvane_gzip("${packaging_binary}/changelog")
add_custom_target(tallyvane_compressed_docs ALL DEPENDS ${tallyvane_gzipped_files})

install(TARGETS tallyvane-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${packaging_source}/tallyvane-cli.bash-completion"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
    RENAME tallyvane-cli)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${packaging_source}/copyright"
              "${packaging_binary}/changelog.gz"
    DESTINATION "${tallyvane_doc_dir}")
# The pages the README links to.
file(GLOB tallyvane_doc_pages "${PROJECT_SOURCE_DIR}/docs/*.md")
install(FILES ${tallyvane_doc_pages} DESTINATION "${tallyvane_doc_dir}/docs")

if(TARGET tallyvane)
    install(TARGETS tallyvane RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

    configure_file("${packaging_source}/tallyvane.desktop.in"
        "${packaging_binary}/${TALLYVANE_DESKTOP_ID}.desktop" @ONLY)
    install(FILES "${packaging_binary}/${TALLYVANE_DESKTOP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

    configure_file("${packaging_source}/tallyvane.metainfo.xml.in"
        "${packaging_binary}/${TALLYVANE_DESKTOP_ID}.metainfo.xml" @ONLY)
    install(FILES "${packaging_binary}/${TALLYVANE_DESKTOP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

    # The icon is drawn as pixels (res/make_icon.py), so there is no scalable form to install.
    set(TALLYVANE_ICON_SIZES 16 32 48 64 128 256)
    set(redraw_icons)
    foreach(size IN LISTS TALLYVANE_ICON_SIZES)
        install(FILES "${packaging_source}/icons/${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${TALLYVANE_DESKTOP_ID}.png")
        list(APPEND redraw_icons COMMAND python3 "${PROJECT_SOURCE_DIR}/res/make_icon.py"
            --png ${size} "${packaging_source}/icons/${size}.png")
    endforeach()
    # Redraws the menu icons from the program's icon (the results are kept in the repository):
    #   cmake --build . --target icons
    add_custom_target(icons ${redraw_icons} COMMENT "Drawing packaging/icons/*.png" VERBATIM)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyvane)
set(CPACK_PACKAGE_VERSION "${TALLYVANE_VERSION}")
set(CPACK_PACKAGE_VENDOR "Orvella LLC.")
set(CPACK_PACKAGE_CONTACT "Orvella LLC. <tallyvane@orvella.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web server log analyzer: access logs to XML visitor logs")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallyvane reads a web server's access log in the Apache Combined Log Format,
plain or compressed with gzip, xz, bzip2 or zstd, and condenses it into an XML
visitor log: every client host becomes a visitor with its visits, page views
and bytes, and the first request of every visit is kept. It loads a visitor
log again to show its totals and one row per visitor.
.
The package holds the desktop program, tallyvane, and the command-line
program, tallyvane-cli, which prints visitors as a table, CSV or JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvella.example/")
# Depends comes from the libraries the programs link (dpkg-shlibdeps), and the agent data set
# that tells browsers, systems and robots, which no program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "uap-core")
# View Log and the advertising links open files and addresses through the desktop's xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)

# Builds the package from this build and checks it as an installed system would see it. Not in
# sanitizer builds: their programs need the sanitizer runtimes, and one check of the package
# is enough.
if(TALLYVANE_BUILD_TESTS AND TARGET tallyvane AND NOT TALLYVANE_SANITIZE)
    add_test(NAME package.deb
        COMMAND bash "${packaging_source}/test_package.sh" "${PROJECT_BINARY_DIR}"
                "${CPACK_PACKAGE_NAME}_${TALLYVANE_VERSION}" "${TALLYVANE_DESKTOP_ID}"
                "${PROJECT_SOURCE_DIR}/tests/data/worked_example.log")
    set_tests_properties(package.deb PROPERTIES TIMEOUT 600)
endif()
