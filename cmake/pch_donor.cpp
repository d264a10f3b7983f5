// The donor of a shared precompiled header (cmake/TalvenPch.cmake): the
// header is all it compiles.
