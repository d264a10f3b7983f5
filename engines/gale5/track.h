// Routines of the simulated track time histories: the straight great-circle
// track of a typhoon near the station, the time-history record, and the
// normal deviates of the ambient pressure. All track arithmetic is single
// precision; the great-circle step computes in double inside.
#pragma once

#include <cstdint>
#include <string>

namespace tg::gale5 {

// Time step of the tracks, hours (1/6 in single precision).
inline constexpr float kTrackStep = 1.0f / 6.0f;
// pi as the track routines use it (single precision).
inline constexpr float kPiSingle = 3.1415927f;
// Radius of the sphere of the great-circle step, km.
inline constexpr double kEarthRadiusKm = 6378.137;

// Moves (lat, lon) (radians) by `distance` km in direction `direction`
// (radians, counterclockwise from east) on the sphere; the new longitude is
// taken from arccos, so it lies in 0..pi (east longitudes).
void move_great_circle_rad(float& lat, float& lon, float distance, float direction);
// The same in degrees: moves by speed * dt km along `heading` degrees.
void move_great_circle(float& lat_deg, float& lon_deg, float speed, float heading_deg, float dt);

// True when the typhoon has filled (p_amb - dp above 985 hPa) or lies more
// than dsmax km from the station (positions in radians).
bool track_ended(float station_lat, float station_lon, float dp, float lat, float lon, float p_amb,
                 float dsmax);

// Appends one time-history record: year (I5) ',' number (I2) ',', then eight
// values ' ' E12.5 ',' (time, latitude, longitude, pc = p_amb - dp, dp, rm,
// c, heading) and the number again (I7), and a line end. Nothing for year 0.
void write_track_record(std::string& out, int32_t year, int32_t number, float time, float lat,
                        float lon, float dp, float rm, float c, float heading, float p_amb,
                        int32_t number_again);

// A standard normal deviate by the polar method on uniform_r276; the second
// deviate of a pair is kept for the next call, and dropped when UNI_SEED is
// negative. Process-wide state: one thread only.
float gauss_polar();
// mean + sd * gauss_polar(), single precision.
float normal_dev(float mean, float sd);

}  // namespace tg::gale5
