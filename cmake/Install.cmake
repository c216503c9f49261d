# What `cmake --install` puts under a prefix and `cpack -G DEB` packs:
#   bin/velumir                      a link to the program, which starts it
#   lib/velumir/                     the program and its engine plug-ins
#   share/velumir/                   its own files: input-method tables, font aliases, knowledge
#                                    bases and base lists, and home/ (the files a new program
#                                    folder gets)
#   share/applications, share/metainfo, share/icons/hicolor   the desktop entry, its metainfo
#                                    and icons
# The program finds its files from the path of its executable, so an installed tree works
# wherever it is put; its program folder is the user's data folder (see README). Neither an
# install nor the package builds anything: build the target velumir_program first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(velumir_lib lib/velumir)
set(velumir_share share/velumir)
set(velumir_app ${PROJECT_BINARY_DIR}/app)

if(TARGET Velumir)
  install(TARGETS Velumir RUNTIME DESTINATION ${velumir_lib})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install)
  file(CREATE_LINK ../${velumir_lib}/Velumir ${PROJECT_BINARY_DIR}/install/velumir SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/install/velumir DESTINATION bin)
endif()
# The plug-ins install themselves (plugins/frame/CMakeLists.txt, velumir_plugin).

# The input-method tables and their note; the knowledge bases where the build made them.
install(DIRECTORY ${velumir_app}/VLinput DESTINATION ${velumir_share})
if(TARGET velumir_knowledge_bases)
  install(FILES ${velumir_app}/engkx.bnd ${velumir_app}/chnkx.bnd DESTINATION ${velumir_share})
endif()
if(TARGET velumir_knowledge_bases OR TARGET velumir_dictd_knowledge_bases)
  install(DIRECTORY ${velumir_app}/KnowledgeLibs DESTINATION ${velumir_share})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/fonts/velumir-fonts.conf
        DESTINATION ${velumir_share}/fonts)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/home/ DESTINATION ${velumir_share}/home)

# The desktop entry, the metainfo and the icons: the scalable one, and the fixed sizes rendered
# from it at build time where rsvg-convert is installed (scripts/install-deps installs it).
set(velumir_desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
set(velumir_icon ${PROJECT_SOURCE_DIR}/resources/icons/velumir.svg)
install(FILES ${velumir_desktop}/org.velumir.Velumir.desktop DESTINATION share/applications)
install(FILES ${velumir_desktop}/org.velumir.Velumir.metainfo.xml DESTINATION share/metainfo)
install(FILES ${velumir_icon} DESTINATION share/icons/hicolor/scalable/apps)
find_program(VELUMIR_RSVG_CONVERT rsvg-convert)
if(VELUMIR_RSVG_CONVERT)
  set(icon_files)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/velumir.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${VELUMIR_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${velumir_icon}
      DEPENDS ${velumir_icon}
      VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(velumir_icons ALL DEPENDS ${icon_files})
else()
  message(STATUS "No rsvg-convert: the icons of fixed size are not made, only the scalable one "
                 "is installed (scripts/install-deps installs librsvg2-bin)")
endif()

# The Debian package: its dependencies are the libraries the program and plug-ins link
# (dpkg-shlibdeps) and what they use without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velumir)
set(CPACK_PACKAGE_VENDOR "Velumir")
set(CPACK_PACKAGE_CONTACT "Velumir developers <velumir@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translation workbench for patent and technical texts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A source document becomes a bilingual working file of sentence pairs. Each sentence is "
    "offered a dictionary translation, translation-memory matches, project terms and the "
    "answers of cloud and language-model engines. Confirmed pairs pass quality checks, go into "
    "the memory, and the target document, TMX and bilingual reference files are exported.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Word files open and save through LibreOffice Writer; the font aliases name these fonts; the
# toolkit's own texts come in the desktop's language from wx's translations; the secret service
# and the EMF converter are loaded when first used; pictures in WMF and SVG are read through
# the image loaders; a page or file opens through xdg-open.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
    "libreoffice-writer | libreoffice-writer-nogui" fonts-noto-cjk fonts-liberation2
    fonts-dejavu-core wx3.2-i18n libsecret-1-0 libemf2svg1 librsvg2-common libwmf0.2-7-gtk
    xdg-utils)
set(CPACK_STRIP_FILES ON)
include(CPack)
