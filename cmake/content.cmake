# The build's content folder: committed content and scenes are copied here, generated
# assets are written here. The game and the tests read only from this folder.
set(SHREDDER_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)
add_custom_target(content_copy ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHREDDER_CONTENT_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${SHREDDER_CONTENT_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/scenes ${SHREDDER_CONTENT_DIR}/scenes
  COMMENT "Copying content and scenes")
# Targets that produce generated content add themselves as dependencies of this one.
add_custom_target(content ALL DEPENDS content_copy)
