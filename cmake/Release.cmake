# The release this tree builds. Its version is project()'s; package/changelog records each
# release, and its newest entry gives the date that the man pages and the AppStream metadata
# show. A version without its own entry stops the configure, so the two cannot drift apart.
file(STRINGS ${PROJECT_SOURCE_DIR}/package/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^kikaku \\(([^)]+)\\) ")
  message(FATAL_ERROR "package/changelog: the first line is not an entry: ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
    "package/changelog: the newest entry is ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}; "
    "add an entry for this release")
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/package/changelog changelog_trailer
  REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "package/changelog: no date in the newest entry")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "package/changelog: no month ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
if(day LESS 10)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(KIKAKU_RELEASE_DATE ${year}-${month}-${day})
unset(day)
unset(month)
unset(months)
unset(year)
