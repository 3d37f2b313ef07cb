/* raymath's own functions behind a uniform C interface, for the tests to compare pelkin's
 * value types with: each wrapper reads its arguments from an array of doubles (a float
 * parameter is the double narrowed, as pelkin narrows it; a record is its floats in the
 * record's memory order) and writes its result's floats to `out`. */
#include <raymath.h>

/* Gives each ref_ wrapper default visibility, so it stays exported from the built shared object
   even when the build hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

/* Reads consecutive doubles into a record, narrowing each to float: v3(a + 3) takes a[3], a[4] and
   a[5]. A double with no exact float, such as 0.1, arrives rounded to the nearest float. */
static Vector2 v2(const double *p) { return (Vector2){(float)p[0], (float)p[1]}; }
static Vector3 v3(const double *p) { return (Vector3){(float)p[0], (float)p[1], (float)p[2]}; }
/* raylib defines Quaternion as Vector4, so this reader serves quaternion arguments too. */
static Vector4 v4(const double *p) { return (Vector4){(float)p[0], (float)p[1], (float)p[2], (float)p[3]}; }
/* Fills the 16 floats from m0 onward in the order the fields are declared, which raylib lays out
   row by row (m0, m4, m8, m12 first), so p[1] lands in m4. Any matrix argument therefore takes 16
   consecutive doubles. */
static Matrix mat(const double *p) {
    Matrix m;
    float *f = &m.m0;
    for (int i = 0; i < 16; i++) f[i] = (float)p[i];
    return m;
}
/* Writes a scalar result to o[0] and returns it. The Equals wrappers pass their int result through
   it, so it arrives as 1.0 or 0.0. */
static float put_f(float *o, float v) { o[0] = v; return v; }
/* The record writers store components in declaration order, x, y, z then w, so `o` must hold 2, 3
   or 4 floats. */
static void put_v2(float *o, Vector2 v) { o[0] = v.x; o[1] = v.y; }
static void put_v3(float *o, Vector3 v) { o[0] = v.x; o[1] = v.y; o[2] = v.z; }
static void put_v4(float *o, Vector4 v) { o[0] = v.x; o[1] = v.y; o[2] = v.z; o[3] = v.w; }
/* Mirror of mat: copies the 16 fields from m0 onward, so the test reads the result in the same
   order it wrote the arguments, and `o` needs room for 16 floats. */
static void put_m(float *o, Matrix m) {
    const float *f = &m.m0;
    for (int i = 0; i < 16; i++) o[i] = f[i];
}

/* Vector4 */
EXPORT void ref_Vector4Zero(const double *a, float *o) { (void)a; put_v4(o, Vector4Zero()); }
/* A wrapper with no inputs never reads `a`, so the argument array may be empty. */
EXPORT void ref_Vector4One(const double *a, float *o) { (void)a; put_v4(o, Vector4One()); }
/* Two records sit back to back: the first Vector4 in a[0..3], the second in a[4..7]. */
EXPORT void ref_Vector4Add(const double *a, float *o) { put_v4(o, Vector4Add(v4(a), v4(a + 4))); }
/* A scalar operand follows the record it applies to, here at a[4], and is narrowed like the
   components. */
EXPORT void ref_Vector4AddValue(const double *a, float *o) { put_v4(o, Vector4AddValue(v4(a), (float)a[4])); }
EXPORT void ref_Vector4Subtract(const double *a, float *o) { put_v4(o, Vector4Subtract(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4SubtractValue(const double *a, float *o) { put_v4(o, Vector4SubtractValue(v4(a), (float)a[4])); }
EXPORT void ref_Vector4Length(const double *a, float *o) { put_f(o, Vector4Length(v4(a))); }
EXPORT void ref_Vector4LengthSqr(const double *a, float *o) { put_f(o, Vector4LengthSqr(v4(a))); }
EXPORT void ref_Vector4DotProduct(const double *a, float *o) { put_f(o, Vector4DotProduct(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4Distance(const double *a, float *o) { put_f(o, Vector4Distance(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4DistanceSqr(const double *a, float *o) { put_f(o, Vector4DistanceSqr(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4Scale(const double *a, float *o) { put_v4(o, Vector4Scale(v4(a), (float)a[4])); }
EXPORT void ref_Vector4Multiply(const double *a, float *o) { put_v4(o, Vector4Multiply(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4Negate(const double *a, float *o) { put_v4(o, Vector4Negate(v4(a))); }
EXPORT void ref_Vector4Divide(const double *a, float *o) { put_v4(o, Vector4Divide(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4Normalize(const double *a, float *o) { put_v4(o, Vector4Normalize(v4(a))); }
EXPORT void ref_Vector4Min(const double *a, float *o) { put_v4(o, Vector4Min(v4(a), v4(a + 4))); }
EXPORT void ref_Vector4Max(const double *a, float *o) { put_v4(o, Vector4Max(v4(a), v4(a + 4))); }
/* The amount comes after both vectors, at a[8], so these wrappers take nine doubles. */
EXPORT void ref_Vector4Lerp(const double *a, float *o) { put_v4(o, Vector4Lerp(v4(a), v4(a + 4), (float)a[8])); }
EXPORT void ref_Vector4MoveTowards(const double *a, float *o) { put_v4(o, Vector4MoveTowards(v4(a), v4(a + 4), (float)a[8])); }
EXPORT void ref_Vector4Invert(const double *a, float *o) { put_v4(o, Vector4Invert(v4(a))); }
EXPORT void ref_Vector4Equals(const double *a, float *o) { put_f(o, (float)Vector4Equals(v4(a), v4(a + 4))); }

/* Matrix */
EXPORT void ref_MatrixDeterminant(const double *a, float *o) { put_f(o, MatrixDeterminant(mat(a))); }
EXPORT void ref_MatrixTrace(const double *a, float *o) { put_f(o, MatrixTrace(mat(a))); }
EXPORT void ref_MatrixTranspose(const double *a, float *o) { put_m(o, MatrixTranspose(mat(a))); }
EXPORT void ref_MatrixInvert(const double *a, float *o) { put_m(o, MatrixInvert(mat(a))); }
EXPORT void ref_MatrixIdentity(const double *a, float *o) { (void)a; put_m(o, MatrixIdentity()); }
/* Two matrices take 32 doubles: the first in a[0..15], the second in a[16..31]. */
EXPORT void ref_MatrixAdd(const double *a, float *o) { put_m(o, MatrixAdd(mat(a), mat(a + 16))); }
EXPORT void ref_MatrixSubtract(const double *a, float *o) { put_m(o, MatrixSubtract(mat(a), mat(a + 16))); }
EXPORT void ref_MatrixMultiply(const double *a, float *o) { put_m(o, MatrixMultiply(mat(a), mat(a + 16))); }
/* The scalar sits after the matrix, at a[16]. */
EXPORT void ref_MatrixMultiplyValue(const double *a, float *o) { put_m(o, MatrixMultiplyValue(mat(a), (float)a[16])); }
/* Translation and scale take three plain floats rather than a Vector3, read from a[0..2]. */
EXPORT void ref_MatrixTranslate(const double *a, float *o) { put_m(o, MatrixTranslate((float)a[0], (float)a[1], (float)a[2])); }
/* The axis is a[0..2] and the angle a[3]. */
EXPORT void ref_MatrixRotate(const double *a, float *o) { put_m(o, MatrixRotate(v3(a), (float)a[3])); }
EXPORT void ref_MatrixRotateX(const double *a, float *o) { put_m(o, MatrixRotateX((float)a[0])); }
EXPORT void ref_MatrixRotateY(const double *a, float *o) { put_m(o, MatrixRotateY((float)a[0])); }
EXPORT void ref_MatrixRotateZ(const double *a, float *o) { put_m(o, MatrixRotateZ((float)a[0])); }
EXPORT void ref_MatrixRotateXYZ(const double *a, float *o) { put_m(o, MatrixRotateXYZ(v3(a))); }
EXPORT void ref_MatrixRotateZYX(const double *a, float *o) { put_m(o, MatrixRotateZYX(v3(a))); }
EXPORT void ref_MatrixScale(const double *a, float *o) { put_m(o, MatrixScale((float)a[0], (float)a[1], (float)a[2])); }
/* MatrixFrustum, MatrixPerspective and MatrixOrtho take double parameters in raymath, so these
   arguments reach it unnarrowed, unlike the float parameters elsewhere. */
EXPORT void ref_MatrixFrustum(const double *a, float *o) { put_m(o, MatrixFrustum(a[0], a[1], a[2], a[3], a[4], a[5])); }
EXPORT void ref_MatrixPerspective(const double *a, float *o) { put_m(o, MatrixPerspective(a[0], a[1], a[2], a[3])); }
EXPORT void ref_MatrixOrtho(const double *a, float *o) { put_m(o, MatrixOrtho(a[0], a[1], a[2], a[3], a[4], a[5])); }
/* Eye, target and up come from a[0..2], a[3..5] and a[6..8], in that order. */
EXPORT void ref_MatrixLookAt(const double *a, float *o) { put_m(o, MatrixLookAt(v3(a), v3(a + 3), v3(a + 6))); }
/* Translation from a[0..2], rotation quaternion from a[3..6] and scale from a[7..9]: ten doubles,
   the same layout ref_MatrixDecompose writes back. */
EXPORT void ref_MatrixCompose(const double *a, float *o) { put_m(o, MatrixCompose(v3(a), v4(a + 3), v3(a + 7))); }
/* Writes ten floats, translation to o[0..2], rotation to o[3..6] and scale to o[7..9], so its
   output lines up with ref_MatrixCompose's input. */
EXPORT void ref_MatrixDecompose(const double *a, float *o) {
    Vector3 t, s;
    Quaternion r;
    MatrixDecompose(mat(a), &t, &r, &s);
    put_v3(o, t);
    put_v4(o + 3, r);
    put_v3(o + 7, s);
}

/* Quaternion */
EXPORT void ref_QuaternionAdd(const double *a, float *o) { put_v4(o, QuaternionAdd(v4(a), v4(a + 4))); }
/* As with Vector4, the scalar follows the quaternion at a[4]. */
EXPORT void ref_QuaternionAddValue(const double *a, float *o) { put_v4(o, QuaternionAddValue(v4(a), (float)a[4])); }
EXPORT void ref_QuaternionSubtract(const double *a, float *o) { put_v4(o, QuaternionSubtract(v4(a), v4(a + 4))); }
EXPORT void ref_QuaternionSubtractValue(const double *a, float *o) { put_v4(o, QuaternionSubtractValue(v4(a), (float)a[4])); }
EXPORT void ref_QuaternionIdentity(const double *a, float *o) { (void)a; put_v4(o, QuaternionIdentity()); }
EXPORT void ref_QuaternionLength(const double *a, float *o) { put_f(o, QuaternionLength(v4(a))); }
EXPORT void ref_QuaternionNormalize(const double *a, float *o) { put_v4(o, QuaternionNormalize(v4(a))); }
EXPORT void ref_QuaternionInvert(const double *a, float *o) { put_v4(o, QuaternionInvert(v4(a))); }
EXPORT void ref_QuaternionMultiply(const double *a, float *o) { put_v4(o, QuaternionMultiply(v4(a), v4(a + 4))); }
EXPORT void ref_QuaternionScale(const double *a, float *o) { put_v4(o, QuaternionScale(v4(a), (float)a[4])); }
EXPORT void ref_QuaternionDivide(const double *a, float *o) { put_v4(o, QuaternionDivide(v4(a), v4(a + 4))); }
/* Lerp, Nlerp and Slerp read both quaternions and then the amount at a[8]. */
EXPORT void ref_QuaternionLerp(const double *a, float *o) { put_v4(o, QuaternionLerp(v4(a), v4(a + 4), (float)a[8])); }
EXPORT void ref_QuaternionNlerp(const double *a, float *o) { put_v4(o, QuaternionNlerp(v4(a), v4(a + 4), (float)a[8])); }
EXPORT void ref_QuaternionSlerp(const double *a, float *o) { put_v4(o, QuaternionSlerp(v4(a), v4(a + 4), (float)a[8])); }
/* Four quaternions fill a[0..15] and the parameter is a[16], so the array holds 17 doubles. */
EXPORT void ref_QuaternionCubicHermiteSpline(const double *a, float *o) {
    put_v4(o, QuaternionCubicHermiteSpline(v4(a), v4(a + 4), v4(a + 8), v4(a + 12), (float)a[16]));
}
/* Two Vector3 at a[0..2] and a[3..5]; the result is a quaternion of four floats. */
EXPORT void ref_QuaternionFromVector3ToVector3(const double *a, float *o) { put_v4(o, QuaternionFromVector3ToVector3(v3(a), v3(a + 3))); }
/* The matrix takes all sixteen doubles, and the quaternion comes back in o[0..3]. */
EXPORT void ref_QuaternionFromMatrix(const double *a, float *o) { put_v4(o, QuaternionFromMatrix(mat(a))); }
EXPORT void ref_QuaternionToMatrix(const double *a, float *o) { put_m(o, QuaternionToMatrix(v4(a))); }
EXPORT void ref_QuaternionFromAxisAngle(const double *a, float *o) { put_v4(o, QuaternionFromAxisAngle(v3(a), (float)a[3])); }
/* Both outputs come back in one array: the axis in o[0..2] and the angle in o[3]. */
EXPORT void ref_QuaternionToAxisAngle(const double *a, float *o) {
    Vector3 axis;
    float angle;
    QuaternionToAxisAngle(v4(a), &axis, &angle);
    put_v3(o, axis);
    o[3] = angle;
}
EXPORT void ref_QuaternionFromEuler(const double *a, float *o) { put_v4(o, QuaternionFromEuler((float)a[0], (float)a[1], (float)a[2])); }
EXPORT void ref_QuaternionToEuler(const double *a, float *o) { put_v3(o, QuaternionToEuler(v4(a))); }
/* The quaternion is a[0..3] and the matrix a[4..19], twenty doubles in all. */
EXPORT void ref_QuaternionTransform(const double *a, float *o) { put_v4(o, QuaternionTransform(v4(a), mat(a + 4))); }
EXPORT void ref_QuaternionEquals(const double *a, float *o) { put_f(o, (float)QuaternionEquals(v4(a), v4(a + 4))); }

/* Vector2 */
EXPORT void ref_Vector2One(const double *a, float *o) { (void)a; put_v2(o, Vector2One()); }
/* Vector2 wrappers pack the same way with two components each: a scalar follows at a[2], and a
   second vector takes a[2..3]. */
EXPORT void ref_Vector2AddValue(const double *a, float *o) { put_v2(o, Vector2AddValue(v2(a), (float)a[2])); }
EXPORT void ref_Vector2SubtractValue(const double *a, float *o) { put_v2(o, Vector2SubtractValue(v2(a), (float)a[2])); }
EXPORT void ref_Vector2LengthSqr(const double *a, float *o) { put_f(o, Vector2LengthSqr(v2(a))); }
EXPORT void ref_Vector2CrossProduct(const double *a, float *o) { put_f(o, Vector2CrossProduct(v2(a), v2(a + 2))); }
EXPORT void ref_Vector2LineAngle(const double *a, float *o) { put_f(o, Vector2LineAngle(v2(a), v2(a + 2))); }
/* The matrix follows the vector, occupying a[2..17]. */
EXPORT void ref_Vector2Transform(const double *a, float *o) { put_v2(o, Vector2Transform(v2(a), mat(a + 2))); }
EXPORT void ref_Vector2Reflect(const double *a, float *o) { put_v2(o, Vector2Reflect(v2(a), v2(a + 2))); }
EXPORT void ref_Vector2Min(const double *a, float *o) { put_v2(o, Vector2Min(v2(a), v2(a + 2))); }
EXPORT void ref_Vector2Max(const double *a, float *o) { put_v2(o, Vector2Max(v2(a), v2(a + 2))); }
EXPORT void ref_Vector2MoveTowards(const double *a, float *o) { put_v2(o, Vector2MoveTowards(v2(a), v2(a + 2), (float)a[4])); }
EXPORT void ref_Vector2Invert(const double *a, float *o) { put_v2(o, Vector2Invert(v2(a))); }
/* Value, minimum and maximum vectors at a[0..1], a[2..3] and a[4..5]. */
EXPORT void ref_Vector2Clamp(const double *a, float *o) { put_v2(o, Vector2Clamp(v2(a), v2(a + 2), v2(a + 4))); }
/* Minimum at a[2] and maximum at a[3], both scalars. */
EXPORT void ref_Vector2ClampValue(const double *a, float *o) { put_v2(o, Vector2ClampValue(v2(a), (float)a[2], (float)a[3])); }
EXPORT void ref_Vector2Equals(const double *a, float *o) { put_f(o, (float)Vector2Equals(v2(a), v2(a + 2))); }
/* Vector, normal, then the ratio at a[4]. */
EXPORT void ref_Vector2Refract(const double *a, float *o) { put_v2(o, Vector2Refract(v2(a), v2(a + 2), (float)a[4])); }

/* Vector3 */
EXPORT void ref_Vector3Zero(const double *a, float *o) { (void)a; put_v3(o, Vector3Zero()); }
EXPORT void ref_Vector3One(const double *a, float *o) { (void)a; put_v3(o, Vector3One()); }
/* The Vector3 wrappers spell the first offset as a + 0; a second vector starts at a[3], and a lone
   scalar sits at a[3] too. */
EXPORT void ref_Vector3Add(const double *a, float *o) { put_v3(o, Vector3Add(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3AddValue(const double *a, float *o) { put_v3(o, Vector3AddValue(v3(a + 0), (float)a[3])); }
EXPORT void ref_Vector3Subtract(const double *a, float *o) { put_v3(o, Vector3Subtract(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3SubtractValue(const double *a, float *o) { put_v3(o, Vector3SubtractValue(v3(a + 0), (float)a[3])); }
EXPORT void ref_Vector3Scale(const double *a, float *o) { put_v3(o, Vector3Scale(v3(a + 0), (float)a[3])); }
EXPORT void ref_Vector3Multiply(const double *a, float *o) { put_v3(o, Vector3Multiply(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3CrossProduct(const double *a, float *o) { put_v3(o, Vector3CrossProduct(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Perpendicular(const double *a, float *o) { put_v3(o, Vector3Perpendicular(v3(a + 0))); }
EXPORT void ref_Vector3Length(const double *a, float *o) { put_f(o, Vector3Length(v3(a + 0))); }
EXPORT void ref_Vector3LengthSqr(const double *a, float *o) { put_f(o, Vector3LengthSqr(v3(a + 0))); }
EXPORT void ref_Vector3DotProduct(const double *a, float *o) { put_f(o, Vector3DotProduct(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Distance(const double *a, float *o) { put_f(o, Vector3Distance(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3DistanceSqr(const double *a, float *o) { put_f(o, Vector3DistanceSqr(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Angle(const double *a, float *o) { put_f(o, Vector3Angle(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Negate(const double *a, float *o) { put_v3(o, Vector3Negate(v3(a + 0))); }
EXPORT void ref_Vector3Divide(const double *a, float *o) { put_v3(o, Vector3Divide(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Normalize(const double *a, float *o) { put_v3(o, Vector3Normalize(v3(a + 0))); }
EXPORT void ref_Vector3Project(const double *a, float *o) { put_v3(o, Vector3Project(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Reject(const double *a, float *o) { put_v3(o, Vector3Reject(v3(a + 0), v3(a + 3))); }
/* Vector at a[0..2], matrix at a[3..18]. */
EXPORT void ref_Vector3Transform(const double *a, float *o) { put_v3(o, Vector3Transform(v3(a + 0), mat(a + 3))); }
/* The quaternion follows the vector, at a[3..6]. */
EXPORT void ref_Vector3RotateByQuaternion(const double *a, float *o) { put_v3(o, Vector3RotateByQuaternion(v3(a + 0), v4(a + 3))); }
/* Vector, axis, then the angle at a[6]. */
EXPORT void ref_Vector3RotateByAxisAngle(const double *a, float *o) { put_v3(o, Vector3RotateByAxisAngle(v3(a + 0), v3(a + 3), (float)a[6])); }
EXPORT void ref_Vector3MoveTowards(const double *a, float *o) { put_v3(o, Vector3MoveTowards(v3(a + 0), v3(a + 3), (float)a[6])); }
EXPORT void ref_Vector3Lerp(const double *a, float *o) { put_v3(o, Vector3Lerp(v3(a + 0), v3(a + 3), (float)a[6])); }
/* Four vectors fill a[0..11] and the amount is a[12]. */
EXPORT void ref_Vector3CubicHermite(const double *a, float *o) { put_v3(o, Vector3CubicHermite(v3(a + 0), v3(a + 3), v3(a + 6), v3(a + 9), (float)a[12])); }
EXPORT void ref_Vector3Reflect(const double *a, float *o) { put_v3(o, Vector3Reflect(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Min(const double *a, float *o) { put_v3(o, Vector3Min(v3(a + 0), v3(a + 3))); }
EXPORT void ref_Vector3Max(const double *a, float *o) { put_v3(o, Vector3Max(v3(a + 0), v3(a + 3))); }
/* The point, then the three triangle corners, twelve doubles in all; the result is the point's
   barycentric weights as a Vector3. */
EXPORT void ref_Vector3Barycenter(const double *a, float *o) { put_v3(o, Vector3Barycenter(v3(a + 0), v3(a + 3), v3(a + 6), v3(a + 9))); }
/* The vector is a[0..2], the first matrix a[3..18] and the second a[19..34], so the array holds 35
   doubles. */
EXPORT void ref_Vector3Unproject(const double *a, float *o) { put_v3(o, Vector3Unproject(v3(a + 0), mat(a + 3), mat(a + 19))); }
EXPORT void ref_Vector3Invert(const double *a, float *o) { put_v3(o, Vector3Invert(v3(a + 0))); }
EXPORT void ref_Vector3Clamp(const double *a, float *o) { put_v3(o, Vector3Clamp(v3(a + 0), v3(a + 3), v3(a + 6))); }
/* Minimum at a[3], maximum at a[4]. */
EXPORT void ref_Vector3ClampValue(const double *a, float *o) { put_v3(o, Vector3ClampValue(v3(a + 0), (float)a[3], (float)a[4])); }
EXPORT void ref_Vector3Refract(const double *a, float *o) { put_v3(o, Vector3Refract(v3(a + 0), v3(a + 3), (float)a[6])); }
EXPORT void ref_Vector3Equals(const double *a, float *o) { put_f(o, (float)Vector3Equals(v3(a), v3(a + 3))); }
/* OrthoNormalize changes both vectors in place through their pointers, so both are written back:
   the first to o[0..2] and the second to o[3..5]. */
EXPORT void ref_Vector3OrthoNormalize(const double *a, float *o) {
    Vector3 v1 = v3(a), v2 = v3(a + 3);
    Vector3OrthoNormalize(&v1, &v2);
    put_v3(o, v1);
    put_v3(o + 3, v2);
}
