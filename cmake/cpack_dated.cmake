# Read by cpack before it packs: the package's members and the files in them
# carry the time of SOURCE_DATE_EPOCH, which falls back to the newest entry
# of the changelog (install.cmake) when the environment has none.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_EEP_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_EEP_SOURCE_DATE_EPOCH}")
endif()
