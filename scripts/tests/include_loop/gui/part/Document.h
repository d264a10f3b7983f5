/*
 * Names Frame without including its header, which includes this one.
 */
#pragma once
class Frame;
